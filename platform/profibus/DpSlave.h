#pragma once
// The slave behind the stand-in master: what the master hands it and what
// it answers. An error byte of 0 means taken.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::profibus {

struct DpAnswer {
  enum class Kind { Data, Refused, None };
  Kind kind = Kind::None;
  std::uint8_t error = 0;          // Refused: the slave's error byte
  std::vector<std::uint8_t> data;  // Data: the answer's bytes
};

class DpSlave {
 public:
  virtual ~DpSlave() = default;
  virtual std::uint8_t Station() const = 0;
  // The parameter telegram and the configuration bytes: 0 or an error byte.
  virtual std::uint8_t Parametrise(const std::vector<std::uint8_t>& telegram,
                                   const std::vector<std::uint8_t>& configuration) = 0;
  // The start command: 0 or an error byte; None: no answer at all.
  virtual DpAnswer Start() = 0;
  // A data unit's bytes: Data (empty) when taken, Refused, or None.
  virtual DpAnswer Data(const std::vector<std::uint8_t>& data) = 0;
  // An answer request: the answer to the last data, Refused, or None.
  virtual DpAnswer Read() = 0;
  // A class-1 parameter frame of 4 or 8 bytes: the 8-byte answer, Refused
  // or None (the answer never comes).
  virtual DpAnswer Parameter(const std::vector<std::uint8_t>& frame) = 0;
  // Back to its state after power-on (parameters and answers go).
  virtual void Reset() = 0;
  // A fault of the slave's own by its line; false when unknown.
  virtual bool Fault(const std::string& line) = 0;
};

}  // namespace platform::profibus
