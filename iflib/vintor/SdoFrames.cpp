/*
 * Packs and unpacks the frame records exchanged with the host and finds the job buffer. A step
 * function reads an answer with TakeFrame and sends the next request with SendSdo, which fills the
 * data bytes, arms reception, sends through SendFrame and then starts the timer.
 */
#include "iflib/vintor/SdoFrames.h"

#include <cstring>

namespace iflib::vintor {

std::uint32_t ReceivedFrame::word() const {
  // data[7] is widened first, since shifting a promoted int by 24 could reach the sign bit.
  return data[4] | (data[5] << 8) | (data[6] << 16) | (static_cast<std::uint32_t>(data[7]) << 24);
}

ReceivedFrame TakeFrame(const HostLink& h) {
  ReceivedFrame frame;
  std::uint8_t record[kFrameRecordBytes] = {};
  const ProtoHostServices* s = h.services();
  // Counted before the copy, which empties the reception.
  frame.receivedBytes = s->GetReceivedCount(h.host());
  s->CopyReceived(h.host(), record, kFrameRecordBytes, 1);
  std::memcpy(&frame.id, record, sizeof frame.id);
  frame.length = record[4];
  std::memcpy(frame.data, record + kFrameHeadBytes, sizeof frame.data);
  return frame;
}

bool SendFrame(const HostLink& h, std::uint32_t id, const std::uint8_t* data, std::uint8_t length) {
  std::uint8_t record[kFrameHeadBytes + 8] = {};
  std::memcpy(record, &id, sizeof id);
  record[4] = length;
  std::memcpy(record + kFrameHeadBytes, data, length);
  return h.send(record, kFrameHeadBytes + length);
}

bool SendSdo(const HostLink& h, std::uint8_t command, std::uint32_t index, std::uint32_t subindex,
             const std::uint8_t* value, std::uint32_t valueBytes) {
  std::uint8_t data[8] = {command, static_cast<std::uint8_t>(index & 0xFF),
                          static_cast<std::uint8_t>((index >> 8) & 0xFF),
                          static_cast<std::uint8_t>(subindex)};
  if (valueBytes > 4) return false;
  if (valueBytes > 0) std::memcpy(data + 4, value, valueBytes);
  // Armed before sending: arming clears the reception, so doing it afterwards could discard a
  // quick answer.
  h.expect(1, h.station(), ProtoReceive::kClearAndArm);
  if (!SendFrame(h, kSdoRequestBaseId + h.station(), data,
                 static_cast<std::uint8_t>(kRequestLength + valueBytes)))
    return false;
  h.startTimer();
  return true;
}

SdoJob* JobOf(const HostLink& h) {
  std::uint8_t* buffer = nullptr;
  std::uint32_t offset = 0;
  h.services()->GetTelegram(h.host(), &buffer, &offset);
  // Null if GetTelegram leaves the buffer unset.
  return reinterpret_cast<SdoJob*>(buffer);
}

}  // namespace iflib::vintor
