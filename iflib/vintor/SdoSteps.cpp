/*
 * Runs the SDO exchanges of the CANopen requests as state machines driven by host events. The host
 * calls one of the four entry functions at the end with an event; a handler takes the received
 * frame, sends the next one and returns the state that the following event will carry, or
 * kProtoFinished when the request is over. Uploads of either form meet in uploadDone, whose
 * purpose switch stores the bytes and starts the next upload. Whatever must outlive one event lies
 * in the SdoJob, whose progress restart resets; the software reset needs no job.
 */
#include "iflib/vintor/SdoSteps.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "iflib/vintor/EntryAddress.h"
#include "iflib/vintor/SdoFrames.h"
#include "records/ParamDefEintrag.h"

namespace iflib::vintor {

namespace {

int finish(const HostLink& h, int code, std::uint32_t value = 0) {
  h.setResult(code, value);
  return kProtoFinished;
}

// --- what a finished upload is for -------------------------------------

int sendIdentityUpload(const HostLink& h, SdoJob& job);
int sendValueRequest(const HostLink& h, SdoJob& job);

std::string slotNumber(const IdentitySlot& slot, std::uint32_t bytes) {
  // A slot of another length gives empty text rather than a wrong number; four bytes 10 27 00 00
  // give "10000".
  if (slot.length != bytes) return {};
  std::uint32_t v = 0;
  for (std::uint32_t i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(slot.data[i]) << (8 * i);
  return std::to_string(v);
}

std::string identificationText(const SdoJob& job) {
  // The slot numbers follow the order of kSlotObjects: 0 software version, 1 product code, 2
  // serial number, 3 address. Reordering that table without this function would put numbers behind
  // the wrong tags.
  const IdentitySlot& version = job.slots[0];
  std::string software(reinterpret_cast<const char*>(version.data), version.length);
  software.resize(strnlen(software.c_str(), software.size()));
  return "@tORV-L CANopen@pORVL<>PCANDONGLE@v0.01@i" + software + "@a" + slotNumber(job.slots[3], 1) + "@I" +
         slotNumber(job.slots[1], 4) + "@s" + slotNumber(job.slots[2], 4) + "@n0*@n1*@n2*";
}

int identityDone(const HostLink& h, SdoJob& job, const std::uint8_t* bytes, std::uint32_t count) {
  IdentitySlot& slot = job.slots[job.current];
  slot.length = std::min<std::uint32_t>(count, kSegmentStoreBytes);
  std::memcpy(slot.data, bytes, slot.length);
  // The text is built only after the last slot has arrived, so an abort or timeout on one object
  // leaves the result buffer untouched.
  if (++job.current < kIdentitySlots) return sendIdentityUpload(h, job);
  const std::string text = identificationText(job);
  std::uint32_t size = 0;
  void* result = h.resultBuffer(size);
  // The >= keeps room for the terminating NUL: a buffer of 64 bytes takes at most 63 characters. A
  // text that does not fit is not written at all.
  if (result == nullptr || text.size() >= size) return finish(h, VintorResult::kIdentTooSmall);
  std::memcpy(result, text.c_str(), text.size() + 1);
  return finish(h, VintorResult::kOk);
}

int storeString(ParamDefEintrag& entry, const std::uint8_t* bytes, std::uint32_t count) {
  std::string text(reinterpret_cast<const char*>(bytes), count);
  text.resize(strnlen(text.c_str(), text.size()));
  // For a string entry, format is the longest text allowed; a longer one is refused before the
  // record is touched.
  if (text.size() > entry.format) return VintorResult::kStringTooLong;
  if (entry.stringValue.GetCapacity() < static_cast<int>(entry.format))
    entry.stringValue.Allocate(entry.format);
  entry.stringValue.SetText(text.c_str());
  entry.changed = 1;
  return VintorResult::kOk;
}

int storeNumber(ParamDefEintrag& entry, const SdoJob& job, const std::uint8_t* bytes, std::uint32_t count) {
  if (count == 0 || count > 4) return VintorResult::kMalformedAnswer;
  const int decimals = entry.decimals >= '0' && entry.decimals <= '9' ? entry.decimals - '0' : 0;
  const std::string text = ValueText(bytes, count, IsSigned(entry), job.scale, decimals);
  if (text.size() > kMaxValueTextChars) return VintorResult::kValueTextTooLong;
  // Compared before the field is overwritten; the flag is only raised here, never lowered.
  if (text != std::string_view(entry.value, strnlen(entry.value, sizeof entry.value))) entry.changed = 1;
  std::memset(entry.value, 0, sizeof entry.value);
  std::memcpy(entry.value, text.data(), text.size());
  return VintorResult::kOk;
}

int valueDone(const HostLink& h, SdoJob& job, const std::uint8_t* bytes, std::uint32_t count) {
  ParamDefEintrag& entry = *(*job.list)[job.current];
  const int code =
      entry.IsString() ? storeString(entry, bytes, count) : storeNumber(entry, job, bytes, count);
  // The first failing record ends the request; records before it keep their new values.
  if (code != VintorResult::kOk) return finish(h, code);
  if (++job.current < job.list->size()) return sendValueRequest(h, job);
  return finish(h, VintorResult::kOk);
}

int presenceDone(const HostLink& h, const std::uint8_t* bytes, std::uint32_t count) {
  // The whole text must match, so a longer one that merely begins with kPresenceText counts as
  // absent. The finding goes into the result buffer as 1 or 0, and the request's code is kOk in
  // both cases.
  const std::uint32_t present =
      std::string_view(reinterpret_cast<const char*>(bytes), count) == kPresenceText;
  std::uint32_t size = 0;
  if (void* result = h.resultBuffer(size)) std::memcpy(result, &present, std::min<std::uint32_t>(size, 4));
  return finish(h, VintorResult::kOk);
}

// A text longer than the segment store cannot be read whole: it ends the
// request with the code of a result too long for its purpose, never with a
// shortened text. A presence text that long is no valve controller's.
int uploadTooLong(const HostLink& h, const SdoJob& job) {
  switch (job.purpose) {
    case UploadPurpose::Identity:
      return finish(h, VintorResult::kIdentTooSmall);
    case UploadPurpose::Value:
      return finish(h, VintorResult::kStringTooLong);
    case UploadPurpose::Presence:
      return presenceDone(h, nullptr, 0);
  }
  return finish(h, VintorResult::kMalformedAnswer);
}

// The bytes lie in the caller's local frame or in job.segments, so a branch must copy what it
// needs before it starts another upload.
int uploadDone(const HostLink& h, SdoJob& job, const std::uint8_t* bytes, std::uint32_t count) {
  switch (job.purpose) {
    case UploadPurpose::Identity:
      return identityDone(h, job, bytes, count);
    case UploadPurpose::Value:
      return valueDone(h, job, bytes, count);
    case UploadPurpose::Presence:
      return presenceDone(h, bytes, count);
  }
  return finish(h, VintorResult::kMalformedAnswer);
}

// --- the SDO upload ----------------------------------------------------

int startUpload(const HostLink& h, SdoJob& job, std::uint32_t index, std::uint32_t subindex,
                int answerState) {
  // Stored before sending, because the answer is matched against these two numbers in a later
  // event.
  job.index = index;
  job.subindex = subindex;
  job.segmentToggle = 0;
  job.segmentCount = 0;
  if (!SendSdo(h, kUploadInitiate, index, subindex)) return finish(h, VintorResult::kSendFailed);
  return answerState;
}

int sendSegmentRequest(const HostLink& h, SdoJob& job) {
  const std::uint8_t command = job.segmentToggle == 2 ? kSegmentRequest | kToggleBit : kSegmentRequest;
  if (!SendSdo(h, command, job.index, job.subindex)) return finish(h, VintorResult::kSendFailed);
  return SdoState::kSegmentAnswer;
}

// An abort for the running object ends with 113 and its code, one for
// another object with 111; nullopt when the frame is no abort.
std::optional<int> abortOf(const HostLink& h, const ReceivedFrame& f, const SdoJob& job) {
  if (f.command() != kAbort || f.length != kAbortLength) return std::nullopt;
  if (!f.names(job)) return finish(h, VintorResult::kOtherObject);
  return finish(h, VintorResult::kSdoAbort, f.word());
}

// The answer to an upload initiate, in either form.
int onUploadAnswer(const HostLink& h, SdoJob& job) {
  const ReceivedFrame f = TakeFrame(h);
  // Five head bytes and four data bytes are the least that can carry a command, index and
  // subindex.
  if (f.receivedBytes <= 8 || f.length < kRequestLength) return finish(h, VintorResult::kMalformedAnswer);
  // Aborts are sorted out first; otherwise their command would end as a malformed answer and the
  // abort code would be lost.
  if (const auto aborted = abortOf(h, f, job)) return *aborted;
  if ((f.command() & kExpeditedAnswerMask) == kExpeditedAnswer) {
    if (!f.names(job)) return finish(h, VintorResult::kOtherObject);
    // Bits 2 and 3 count the unused data bytes: command 0x4B gives 4 - 2 = 2 value bytes, so size
    // lies between 1 and 4.
    const std::uint32_t size = 4 - ((f.command() >> 2) & 3);
    if (f.length < kRequestLength + size) return finish(h, VintorResult::kAnswerTooShort);
    return uploadDone(h, job, f.data + 4, size);
  }
  if (f.command() == kSegmentedInitiateAnswer && f.length == 8) {
    if (!f.names(job)) return finish(h, VintorResult::kOtherObject);
    // Refusing here saves the transfer; the announced size is not kept, so onSegmentAnswer checks
    // the room again for each segment.
    if (f.word() > kSegmentStoreBytes) return uploadTooLong(h, job);  // the announced size
    job.segmentCount = 0;
    job.segmentToggle = 1;
    return sendSegmentRequest(h, job);
  }
  return finish(h, VintorResult::kMalformedAnswer);
}

int onSegmentAnswer(const HostLink& h, SdoJob& job) {
  const ReceivedFrame f = TakeFrame(h);
  if (f.receivedBytes < 6) return finish(h, VintorResult::kMalformedAnswer);
  if (f.command() == kAbort && f.length == kAbortLength) return finish(h, VintorResult::kSdoAbort, f.word());
  const std::uint8_t expectedToggle = job.segmentToggle == 2 ? kToggleBit : 0;
  // The top three bits must be clear, and the toggle must echo the request's, which catches a
  // repeated or skipped segment.
  if ((f.command() & 0xE0) != 0 || (f.command() & kToggleBit) != expectedToggle)
    return finish(h, VintorResult::kMalformedAnswer);
  const bool last = f.command() & kLastSegmentBit;
  // Bits 1 to 3 of the last segment count unused bytes. A 10-byte text comes as 7 and 3 bytes: the
  // second command is 0x19, (0x19 >> 1) & 7 is 4, and 7 - 4 = 3.
  const std::uint32_t count = 7 - (last ? (f.command() >> 1) & 7 : 0);
  if (f.length < count + 1) return finish(h, VintorResult::kAnswerTooShort);
  // The subtraction cannot wrap, since segmentCount never exceeds the store size; this very test
  // keeps it so.
  if (count > kSegmentStoreBytes - job.segmentCount) return uploadTooLong(h, job);
  std::memcpy(job.segments + job.segmentCount, f.data + 1, count);
  job.segmentCount += count;
  if (!last) {
    job.segmentToggle = job.segmentToggle == 1 ? 2 : 1;
    return sendSegmentRequest(h, job);
  }
  job.segmentToggle = 3;
  job.segments[job.segmentCount] = 0;
  return uploadDone(h, job, job.segments, job.segmentCount);
}

// --- identification and value reads --------------------------------------

struct SlotObject {
  std::uint32_t index, subindex;
  int answerState;
};
// The order is the one identificationText relies on. The answer states differ in number only:
// runState hands them all to onUploadAnswer, which tells the two upload forms apart by the command
// byte.
constexpr SlotObject kSlotObjects[kIdentitySlots] = {
    {kSoftwareVersionIndex, 0, SdoState::kSegmentedInitiateAnswer},
    {kIdentityIndex, kProductCodeSubindex, SdoState::kIdentityAnswer},
    {kIdentityIndex, kSerialNumberSubindex, SdoState::kIdentityAnswer},
    {kAddressIndex, 0, SdoState::kIdentityAnswer},
};

int sendIdentityUpload(const HostLink& h, SdoJob& job) {
  const SlotObject& o = kSlotObjects[job.current];
  job.purpose = UploadPurpose::Identity;
  job.slots[job.current].index = o.index;
  job.slots[job.current].subindex = o.subindex;
  return startUpload(h, job, o.index, o.subindex, o.answerState);
}

// Looks up one record at a time, so a bad address later in the list shows only after the earlier
// values were stored. The list must not be empty: current is compared with its size only after an
// answer.
int sendValueRequest(const HostLink& h, SdoJob& job) {
  const ParamDefEintrag* entry = (*job.list)[job.current];
  const std::optional<EntryAddress> address = entry ? ParseEntryAddress(entry->controllerText) : std::nullopt;
  if (!address) return finish(h, VintorResult::kBadEntryAddress);
  job.purpose = UploadPurpose::Value;
  job.scale = address->scale;
  return startUpload(h, job, address->index, address->subindex, SdoState::kValueAnswer);
}

// A fresh start (also a retry): nothing of an earlier run is kept.
void restart(SdoJob& job) {
  // Clearing the length is enough, as slot data is read only up to it. list and startState stay,
  // since a retry starts from them again.
  for (IdentitySlot& slot : job.slots) slot.length = 0;
  job.current = 0;
  job.segmentToggle = 0;
  job.segmentCount = 0;
}

// A request the caller cancelled may no longer write into the caller's
// records or result buffer, which may be gone: it ends at its next event.
bool cancelled(const HostLink& h) { return h.kind() == ProtoKind::kCancelled; }

int runState(const HostLink& h, SdoJob& job, int state) {
  switch (state) {
    case ProtoEvent::kTimerExpired:
      return finish(h, (h.flags() & ProtoFlag::kWaiting) ? VintorResult::kOk : VintorResult::kTimeout);
    case ProtoEvent::kOverflow:
      return finish(h, VintorResult::kOverflow);
    case SdoState::kSendValueRequest:
      return sendValueRequest(h, job);
    case SdoState::kSendIdentityUpload:
      return sendIdentityUpload(h, job);
    case SdoState::kValueAnswer:
    case SdoState::kSegmentedInitiateAnswer:
    case SdoState::kIdentityAnswer:
      return onUploadAnswer(h, job);
    case SdoState::kSegmentAnswer:
      return onSegmentAnswer(h, job);
    default:
      return kProtoFinished;
  }
}

// --- value writes ------------------------------------------------------

int sendWrite(const HostLink& h, SdoJob& job) {
  const ParamDefEintrag* entry = (*job.list)[job.current];
  if (entry == nullptr) return finish(h, VintorResult::kBadEntryAddress);
  if (entry->IsString()) return finish(h, VintorResult::kStringNotWritable);
  const std::optional<EntryAddress> address = ParseEntryAddress(entry->controllerText);
  if (!address) return finish(h, VintorResult::kBadEntryAddress);
  const std::uint32_t bytes = ObjectBytes(*entry);
  if (bytes == 0) return finish(h, VintorResult::kBadSizeCharacter);
  const std::optional<std::int64_t> raw =
      RawValue(std::string_view(entry->value, strnlen(entry->value, sizeof entry->value)), address->scale,
               bytes, IsSigned(*entry));
  if (!raw) return finish(h, VintorResult::kValueOutOfRange);
  std::uint8_t value[4] = {};
  // Least significant byte first: "-10.0" at scale 10 is -100, which goes out in two bytes as 9C
  // FF.
  for (std::uint32_t i = 0; i < bytes; ++i) value[i] = static_cast<std::uint8_t>((*raw >> (8 * i)) & 0xFF);
  job.index = address->index;
  job.subindex = address->subindex;
  job.scale = address->scale;
  // The command is the same for every size; only the frame length, kRequestLength + bytes, tells
  // how large the value is.
  if (!SendSdo(h, kDownloadExpedited, job.index, job.subindex, value, bytes))
    return finish(h, VintorResult::kSendFailed);
  return SdoState::kWriteAnswer;
}

int onWriteAnswer(const HostLink& h, SdoJob& job) {
  const ReceivedFrame f = TakeFrame(h);
  if (f.receivedBytes < 9 || f.length < kRequestLength) return finish(h, VintorResult::kMalformedAnswer);
  if (const auto aborted = abortOf(h, f, job)) return *aborted;
  if (f.command() != kDownloadAnswer) return finish(h, VintorResult::kMalformedAnswer);
  if (!f.names(job)) return finish(h, VintorResult::kOtherObject);
  // Moves on only after the node confirmed the write. When a later record fails, the earlier ones
  // remain written on the node.
  if (++job.current < job.list->size()) return sendWrite(h, job);
  return finish(h, VintorResult::kOk);
}

// Runs `handler` between the timer stops that every state gets.
template <typename Handler>
int guarded(const HostLink& h, Handler&& handler) {
  // Stopped before the handler runs so that a timer it starts survives; the second stop makes sure
  // a finished request leaves none running.
  h.stopTimer();
  const int next = handler();
  if (next == kProtoFinished) h.stopTimer();
  return next;
}

}  // namespace

int Protokoll(void* host, const ProtoHostServices* services, int event) {
  const HostLink h(host, services);
  SdoJob* job = JobOf(h);
  // Ends without finish, so no result is set and no memory of the caller is written.
  if (job == nullptr || cancelled(h)) return guarded(h, [] { return kProtoFinished; });
  if (event == ProtoEvent::kStart) {
    // The start event is replaced by the job's own first state, which is how runState serves both
    // value reads and identification.
    restart(*job);
    event = static_cast<int>(job->startState);
  }
  return guarded(h, [&] { return runState(h, *job, event); });
}

int ProtokollParameterWerteSenden(void* host, const ProtoHostServices* services, int event) {
  const HostLink h(host, services);
  SdoJob* job = JobOf(h);
  if (job == nullptr || cancelled(h)) return guarded(h, [] { return kProtoFinished; });
  return guarded(h, [&] {
    switch (event) {
      case ProtoEvent::kStart:
        restart(*job);
        return sendWrite(h, *job);
      case SdoState::kWriteAnswer:
        return onWriteAnswer(h, *job);
      case ProtoEvent::kTimerExpired:
        return finish(h, VintorResult::kTimeout);
      case ProtoEvent::kOverflow:
        return finish(h, VintorResult::kOverflow);
      case ProtoEvent::kIdle:
        return finish(h, VintorResult::kIdleEvent);
      default:
        return kProtoFinished;
    }
  });
}

int ProtokollSoftwareReset(void* host, const ProtoHostServices* services, int event) {
  const HostLink h(host, services);
  return guarded(h, [&] {
    // The reset command has no answer to wait for, so anything after the start, normally the
    // timer, counts as success.
    if (event != ProtoEvent::kStart) return finish(h, VintorResult::kOk);
    const std::uint8_t data[2] = {kNmtResetNode, h.station()};
    h.clear();
    if (!SendFrame(h, kNmtId, data, sizeof data)) return finish(h, VintorResult::kSendFailed);
    h.startTimer();
    return SdoState::kResetWait;
  });
}

int PruefenProtokoll(void* host, const ProtoHostServices* services, int event) {
  const HostLink h(host, services);
  SdoJob* job = JobOf(h);
  if (job == nullptr || cancelled(h)) return guarded(h, [] { return kProtoFinished; });
  return guarded(h, [&] {
    switch (event) {
      case ProtoEvent::kStart:
        restart(*job);
        job->purpose = UploadPurpose::Presence;
        return startUpload(h, *job, kHardwareVersionIndex, 0, SdoState::kSegmentedInitiateAnswer);
      case ProtoEvent::kTimerExpired:
        // Silence is a finding here, not a failure: a timeout ends through presenceDone with kOk.
        // An abort still ends with its own code and leaves the result buffer unwritten.
        return presenceDone(h, nullptr, 0);
      case ProtoEvent::kOverflow:
        return finish(h, VintorResult::kOverflow);
      case SdoState::kSegmentedInitiateAnswer:
      case SdoState::kIdentityAnswer:
        return onUploadAnswer(h, *job);
      case SdoState::kSegmentAnswer:
        return onSegmentAnswer(h, *job);
      default:
        return kProtoFinished;
    }
  });
}

}  // namespace iflib::vintor
