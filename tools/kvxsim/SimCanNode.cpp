/*
 * Answers CAN frames from a table of objects that can be read and partly written, and can spoil an
 * answer on demand. Receive deals with resets and the restart time, then Serve picks Upload,
 * Segment or Download by the command byte. A value longer than four bytes is copied by Upload and
 * fetched piece by piece through Segment, so the x_upload fields and the toggle carry state from
 * one request to the next. SetFault arms a single fault, which stays until a step it concerns
 * clears it through TakeFault.
 */
#include "tools/kvxsim/SimCanNode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace tools::kvxsim {

namespace {

constexpr std::uint32_t kSdoRequestBase = 0x600;
constexpr std::uint32_t kSdoAnswerBase = 0x580;
constexpr std::uint32_t kBootUpBase = 0x700;
constexpr std::uint8_t kNmtResetNode = 0x81;

// Abort codes of the SDO protocol.
constexpr std::uint32_t kAbortToggle = 0x05030000;      // toggle bit not alternated
constexpr std::uint32_t kAbortCommand = 0x05040001;     // command not valid or unknown
constexpr std::uint32_t kAbortReadOnly = 0x06010002;    // write to a read-only object
constexpr std::uint32_t kAbortNoObject = 0x06020000;    // object not in the dictionary
constexpr std::uint32_t kAbortLength = 0x06070010;      // data length does not match
constexpr std::uint32_t kAbortNoSubindex = 0x06090011;  // subindex does not exist
constexpr std::uint32_t kAbortRange = 0x06090030;       // value outside the range

// Lowest byte first, higher bytes dropped: 0x0237 in two bytes becomes 37 02. Negative numbers
// arrive in two's complement and keep their sign at the shorter width.
std::string littleEndian(std::uint64_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// The byte count given here is also the exact length a later download must have.
SimCanObject number(std::int64_t value, int bytes, bool writable, bool isSigned, std::int64_t minimum,
                    std::int64_t maximum) {
  SimCanObject o;
  o.bytes = littleEndian(static_cast<std::uint64_t>(value), bytes);
  o.writable = writable;
  o.isSigned = isSigned;
  o.minimum = minimum;
  o.maximum = maximum;
  return o;
}

SimCanObject text(const std::string& value) {
  SimCanObject o;
  o.bytes = value;
  o.text = true;
  return o;
}

// The inverse of littleEndian, for at most eight bytes. A signed value with its top bit set has
// two to the power of its width subtracted: FE FF is 65534 - 65536 = -2.
std::int64_t valueOf(const std::string& bytes, bool isSigned) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes[i])) << (8 * i);
  if (!isSigned || bytes.empty()) return static_cast<std::int64_t>(v);
  const unsigned width = 8 * static_cast<unsigned>(bytes.size());
  // Eight bytes are left out because a shift by 64 is undefined; the plain cast below already
  // gives their sign.
  if (width < 64 && (v & (std::uint64_t{1} << (width - 1))))
    return static_cast<std::int64_t>(v) - (std::int64_t{1} << width);
  return static_cast<std::int64_t>(v);
}

}  // namespace

SimCanNode::SimCanNode(std::uint8_t node) : x_node(node) {}

SimCanNode SimCanNode::Sample(std::uint8_t node) {
  SimCanNode n(node);
  auto& o = n.x_objects;
  // Ten bytes, so this text is read in two segments of seven and three bytes.
  o[{0x1009, 0}] = text("LR-hS-2-2z");
  o[{0x100A, 0}] = text("5_22-CO-01");
  // Subindex 0 holds the highest subindex, not the number of entries: 1 and 3 are absent here and
  // are answered with kAbortNoSubindex.
  o[{0x1018, 0}] = number(4, 1, false, false, 0, 255);
  o[{0x1018, 2}] = number(0x00004B32, 4, false, false, 0, 0xFFFFFFFF);
  o[{0x1018, 4}] = number(20061215, 4, false, false, 0, 0xFFFFFFFF);
  o[{0x4200, 0}] = number(node, 1, false, false, 0, 255);
  // The sample controller's parameters.
  o[{0x2001, 0}] = number(12, 1, true, false, 0, 200);
  o[{0x2002, 0}] = number(150, 2, true, true, -30000, 30000);
  o[{0x2003, 0}] = number(123456, 4, true, true, -2000000000, 2000000000);
  // Exactly seven bytes fill one segment, which is therefore also the last.
  o[{0x2004, 0}] = text("Foerder");
  o[{0x6041, 0}] = number(0x0237, 2, false, false, 0, 0xFFFF);
  return n;
}

// Replaces a fault that is still waiting. The code matters only for Abort.
void SimCanNode::SetFault(SimCanFault fault, std::uint32_t abortCode) {
  x_fault = fault;
  x_faultCode = abortCode;
}

bool SimCanNode::SetFault(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  // "abort" is not in this table because it needs a code after it.
  static const std::map<std::string, SimCanFault> kNames = {
      {"other", SimCanFault::OtherObject},  {"short", SimCanFault::ShortLength},
      {"toggle", SimCanFault::WrongToggle}, {"expedited", SimCanFault::ExpeditedNotSegmented},
      {"silence", SimCanFault::Silence},    {"drop", SimCanFault::DroppedAnswer}};
  if (word == "abort") {
    std::string code;
    in >> code;
    char* end = nullptr;
    const unsigned long value = std::strtoul(code.c_str(), &end, 16);
    // The whole word must be hexadecimal, so "12G" is refused. A refused line leaves the fault
    // armed before as it was.
    if (code.empty() || *end != '\0') return false;
    SetFault(SimCanFault::Abort, static_cast<std::uint32_t>(value));
    return true;
  }
  const auto it = kNames.find(word);
  if (it == kNames.end()) return false;
  SetFault(it->second);
  return true;
}

// Asking also clears a matching fault, so call this only where the fault really takes effect. The
// conditions below rely on short-circuit evaluation for that.
bool SimCanNode::TakeFault(SimCanFault fault) {
  if (x_fault != fault) return false;
  x_fault = SimCanFault::None;
  return true;
}

// Gives the frame once per reset: clearing x_restartUntil also lets Receive serve requests again.
// The single data byte stays zero.
std::optional<SimCanFrame> SimCanNode::Tick(std::uint64_t nowMs) {
  if (!x_restartUntil || nowMs < *x_restartUntil) return std::nullopt;
  x_restartUntil.reset();
  SimCanFrame bootUp;
  bootUp.id = kBootUpBase + x_node;
  bootUp.length = 1;
  return bootUp;
}

std::vector<SimCanFrame> SimCanNode::Receive(const SimCanFrame& frame, std::uint64_t nowMs) {
  // Ends a restart whose time is over before the frame is looked at. The boot-up frame is dropped
  // here, so a caller that wants to send it calls Tick first.
  Tick(nowMs);
  // Node number 0 addresses all nodes. This comes before the restart check, so another reset
  // during a restart starts the waiting time anew.
  if (frame.id == 0 && frame.length >= 2 && frame.data[0] == kNmtResetNode &&
      (frame.data[1] == x_node || frame.data[1] == 0)) {
    x_uploading = false;
    x_restartUntil = nowMs + kRestartMs;
    return {};
  }
  // Serve reads the index and subindex from the first four bytes, hence the minimum length.
  if (x_restartUntil || frame.id != kSdoRequestBase + x_node || frame.length < 4) return {};
  // Silence is taken before Serve, so the request has no effect. DroppedAnswer is taken after it,
  // so a download is stored or a segment used up although no answer goes out.
  if (TakeFault(SimCanFault::Silence)) return {};
  std::vector<SimCanFrame> answers = Serve(frame);
  if (TakeFault(SimCanFault::DroppedAnswer)) return {};
  return answers;
}

std::vector<SimCanFrame> SimCanNode::Serve(const SimCanFrame& frame) {
  const std::uint8_t command = frame.data[0];
  const auto index = static_cast<std::uint16_t>(frame.data[1] | (frame.data[2] << 8));
  const std::uint8_t subindex = frame.data[3];
  if (command == 0x40) return Upload(index, subindex);
  // The mask leaves out toggle bit 0x10, so 0x60 and 0x70 both ask for a segment.
  if ((command & 0xEF) == 0x60) return Segment(command);
  if ((command & 0xF0) == 0x20) return Download(frame, index, subindex);
  x_uploading = false;
  return {Abort(index, subindex, kAbortCommand)};
}

// Sets `abortCode` only when it returns null.
const SimCanObject* SimCanNode::Find(std::uint16_t index, std::uint8_t subindex,
                                     std::uint32_t& abortCode) const {
  const auto it = x_objects.find({index, subindex});
  if (it != x_objects.end()) return &it->second;
  const bool indexKnown = std::any_of(x_objects.begin(), x_objects.end(),
                                      [index](const auto& entry) { return entry.first.first == index; });
  abortCode = indexKnown ? kAbortNoSubindex : kAbortNoObject;
  return nullptr;
}

std::vector<SimCanFrame> SimCanNode::Upload(std::uint16_t index, std::uint8_t subindex) {
  x_uploading = false;
  std::uint32_t code = 0;
  const SimCanObject* object = Find(index, subindex, code);
  // Checked before the missing object, so the armed code wins even for an unknown index.
  if (TakeFault(SimCanFault::Abort)) return {Abort(index, subindex, x_faultCode)};
  if (object == nullptr) return {Abort(index, subindex, code)};
  const std::uint16_t answered = TakeFault(SimCanFault::OtherObject) ? index + 1 : index;
  // The size is tested first, so a short value does not use up the fault and it waits for a longer
  // one.
  const bool expedited = object->bytes.size() <= 4 || TakeFault(SimCanFault::ExpeditedNotSegmented);
  if (expedited) {
    const std::string data = object->bytes.substr(0, 4);
    const auto unused = static_cast<std::uint8_t>(4 - data.size());
    // Bits 2 and 3 hold the number of unused data bytes: a two-byte value gives 0x43 | 2 << 2 =
    // 0x4B.
    SimCanFrame f = Answer(static_cast<std::uint8_t>(0x43 | (unused << 2)), answered, subindex, data);
    if (TakeFault(SimCanFault::ShortLength)) f.length = static_cast<std::uint8_t>(4 + data.size() - 1);
    return {f};
  }
  x_uploading = true;
  x_uploadIndex = index;
  x_uploadSubindex = subindex;
  // A copy, so a change to the dictionary cannot disturb the running transfer.
  x_uploadData = object->bytes;
  x_uploadOffset = 0;
  x_toggle = 0;
  return {Answer(0x41, answered, subindex, littleEndian(object->bytes.size(), 4))};
}

std::vector<SimCanFrame> SimCanNode::Segment(std::uint8_t command) {
  if (!x_uploading) return {Abort(0, 0, kAbortCommand)};
  const std::uint8_t toggle = command & 0x10;
  // The first segment must carry toggle 0 and each later one the opposite of the one before; a
  // mismatch ends the upload.
  if (toggle != x_toggle) {
    x_uploading = false;
    return {Abort(x_uploadIndex, x_uploadSubindex, kAbortToggle)};
  }
  if (TakeFault(SimCanFault::Abort)) {
    x_uploading = false;
    return {Abort(x_uploadIndex, x_uploadSubindex, x_faultCode)};
  }
  const std::size_t n = std::min<std::size_t>(7, x_uploadData.size() - x_uploadOffset);
  const bool last = x_uploadOffset + n >= x_uploadData.size();
  SimCanFrame f;
  f.id = kSdoAnswerBase + x_node;
  f.length = 8;
  // Only the bit sent is wrong; x_toggle goes on as usual.
  const std::uint8_t sentToggle = TakeFault(SimCanFault::WrongToggle) ? (toggle ^ 0x10) : toggle;
  // The last segment sets bit 0 and its unused bytes above it. For ten bytes, the first segment
  // sends 0x00 and the second, with toggle 0x10 and three bytes, 0x10 | 4 << 1 | 1 = 0x19.
  f.data[0] = static_cast<std::uint8_t>(sentToggle | (last ? ((7 - n) << 1) | 1 : 0));
  std::memcpy(f.data + 1, x_uploadData.data() + x_uploadOffset, n);
  if (TakeFault(SimCanFault::ShortLength)) f.length = static_cast<std::uint8_t>(n);
  x_uploadOffset += n;
  x_toggle ^= 0x10;
  if (last) x_uploading = false;
  return {f};
}

std::vector<SimCanFrame> SimCanNode::Download(const SimCanFrame& frame, std::uint16_t index,
                                              std::uint8_t subindex) {
  x_uploading = false;
  const std::uint8_t command = frame.data[0];
  if ((command & 0x02) == 0) return {Abort(index, subindex, kAbortCommand)};  // only expedited downloads
  std::uint32_t code = 0;
  // Find is const to serve reads as well; the dictionary itself is not const, so writing through
  // the pointer is allowed.
  SimCanObject* object = const_cast<SimCanObject*>(Find(index, subindex, code));
  if (TakeFault(SimCanFault::Abort)) return {Abort(index, subindex, x_faultCode)};
  if (object == nullptr) return {Abort(index, subindex, code)};
  if (!object->writable || object->text) return {Abort(index, subindex, kAbortReadOnly)};
  // With bit 0 set the command states the size: 0x2B has two unused bytes, so 2. Otherwise the
  // frame length decides, which Receive has checked to be at least 4.
  const std::size_t size = (command & 0x01) ? 4 - ((command >> 2) & 3) : frame.length - 4u;
  if (size != object->bytes.size() || frame.length < 4 + size) return {Abort(index, subindex, kAbortLength)};
  const std::string bytes(reinterpret_cast<const char*>(frame.data + 4), size);
  const std::int64_t value = valueOf(bytes, object->isSigned);
  // Nothing is stored until all checks have passed, so a refused download keeps the old value.
  if (value < object->minimum || value > object->maximum) return {Abort(index, subindex, kAbortRange)};
  object->bytes = bytes;
  const std::uint16_t answered = TakeFault(SimCanFault::OtherObject) ? index + 1 : index;
  return {Answer(0x60, answered, subindex)};
}

// Frames are always eight bytes long; bytes without data stay zero.
SimCanFrame SimCanNode::Answer(std::uint8_t command, std::uint16_t index, std::uint8_t subindex,
                               const std::string& data) const {
  SimCanFrame f;
  f.id = kSdoAnswerBase + x_node;
  f.length = 8;
  f.data[0] = command;
  f.data[1] = static_cast<std::uint8_t>(index & 0xFF);
  f.data[2] = static_cast<std::uint8_t>(index >> 8);
  f.data[3] = subindex;
  std::memcpy(f.data + 4, data.data(), std::min<std::size_t>(4, data.size()));
  return f;
}

SimCanFrame SimCanNode::Abort(std::uint16_t index, std::uint8_t subindex, std::uint32_t code) {
  return Answer(0x80, index, subindex, littleEndian(code, 4));
}

}  // namespace tools::kvxsim
