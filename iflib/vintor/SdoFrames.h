#pragma once
// Frames between the library and the host's CAN transport: a request is
// handed to SendBytes as {identifier (4, host order), length (1), data};
// what arrives is read as one 13-byte record {identifier, length, 8 data}.

#include <cstdint>

#include "iflib/selvar/HostLink.h"
#include "iflib/vintor/SdoJob.h"

namespace iflib::vintor {

using HostLink = iflib::selvar::HostLink;

struct ReceivedFrame {
  std::uint32_t receivedBytes = 0;  // how many bytes the host held
  std::uint32_t id = 0;
  std::uint8_t length = 0;
  std::uint8_t data[8] = {};

  std::uint8_t command() const { return data[0]; }
  std::uint32_t index() const { return data[1] | (data[2] << 8); }
  std::uint32_t subindex() const { return data[3]; }
  // Data bytes 4 to 7, least significant first (an abort code, a size).
  std::uint32_t word() const;
  bool names(const SdoJob& job) const { return index() == job.index && subindex() == job.subindex; }
};

// The frame the host received since the request last armed; the reception
// is emptied.
ReceivedFrame TakeFrame(const HostLink& h);

// Arms one frame from the node, sends {command, index, subindex} and the
// value bytes to 0x600 + node and restarts the request timer. False when the
// frame was not sent.
bool SendSdo(const HostLink& h, std::uint8_t command, std::uint32_t index, std::uint32_t subindex,
             const std::uint8_t* value = nullptr, std::uint32_t valueBytes = 0);
// Writes one frame record to the host without arming anything.
bool SendFrame(const HostLink& h, std::uint32_t id, const std::uint8_t* data, std::uint8_t length);

// The job in the request's buffer.
SdoJob* JobOf(const HostLink& h);

}  // namespace iflib::vintor
