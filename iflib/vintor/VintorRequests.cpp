/*
 * Prepares the requests that the step functions later carry out; no frame is sent here. With build
 * 0 a builder only reports the job size, and with build 1 it lays a new SdoJob into the host's
 * buffer and sets step function, timeout and flags through prepare(). The two record requests also
 * hand over their list, and the reads choose the state in which Protokoll starts.
 */
#include "iflib/vintor/VintorRequests.h"

#include <new>

#include "iflib/vintor/SdoJob.h"
#include "iflib/vintor/SdoSteps.h"

namespace iflib::vintor {

namespace {

constexpr int kJobBytes = static_cast<int>(sizeof(SdoJob));

// Build 1: a fresh job in the host's buffer and the request's fields.
SdoJob& prepare(ProtoRequest* request, ProtoStepFunction step, std::uint32_t timeoutMs, std::uint8_t flags) {
  // The job is constructed in place, so the buffer must hold at least kJobBytes, and nothing of an
  // earlier job in it survives.
  SdoJob* job = new (request->buffer) SdoJob{};
  request->step = step;
  request->replyParser = nullptr;
  request->blockSupplier = nullptr;
  request->telegramLength = 0;
  request->telegramOffset = 0;
  request->timeoutMs = timeoutMs;
  request->flags = flags;
  return *job;
}

}  // namespace

int ProjektKennungHolenS(ProtoRequest* request, int build) {
  if (build == 0) return kJobBytes;
  prepare(request, &Protokoll, kRequestTimeoutMs, 0).startState = SdoState::kSendIdentityUpload;
  return VintorResult::kOk;
}

int RMWerteHolenS(const char*, const ProtoRecordList& records, const std::string&, int, ProtoRequest* request,
                  int build) {
  if (build == 0) return kJobBytes;
  if (records.empty()) return VintorResult::kNothingToRead;
  SdoJob& job = prepare(request, &Protokoll, kRequestTimeoutMs, 0);
  job.startState = SdoState::kSendValueRequest;
  // Only the address is kept, so the caller's list must outlive the request.
  job.list = &records;
  return VintorResult::kOk;
}

int RMWerteSendenS(const char*, const ProtoRecordList& records, const std::string&, int,
                   ProtoRequest* request, int build) {
  if (build == 0) return kJobBytes;
  if (records.empty()) return VintorResult::kNothingToWrite;
  prepare(request, &ProtokollParameterWerteSenden, kRequestTimeoutMs, 0).list = &records;
  return VintorResult::kOk;
}

int SoftwareResetS(ProtoRequest* request, int build) {
  if (build == 0) return kJobBytes;
  prepare(request, &ProtokollSoftwareReset, kResetTimeoutMs, ProtoFlag::kWaiting);
  return VintorResult::kOk;
}

int PruefenObSteuerungVorhanden(ProtoRequest* request, int build) {
  if (build == 0) return kJobBytes;
  prepare(request, &PruefenProtokoll, kPresenceTimeoutMs, 0);
  return VintorResult::kOk;
}

}  // namespace iflib::vintor
