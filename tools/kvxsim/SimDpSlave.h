#pragma once
// A valve controller as a Profibus DP slave behind the stand-in master. It
// takes only the parameter telegram and configuration bytes that match its
// own (ident number, station status, watchdog factors, configuration),
// echoes each data unit as its answer, and answers a class-1 parameter
// frame with the frame itself as its 8 bytes of input data.
//
// Faults for the next answer they concern (DpSlave::Fault):
//   negative XX      the next answer is refused with error byte XX
//   silence          the next answer never comes
//   refusestart XX   the next start is refused with error byte XX
//   nostart          the next start gets no answer
//   longanswer       the next answer to a unit is 250 bytes long
//   clear            no fault stays armed

#include <cstdint>
#include <string>
#include <vector>

#include "platform/profibus/DpSlave.h"

namespace tools::kvxsim {

// Error bytes of the slave.
namespace SimDpError {
inline constexpr std::uint8_t kStationStatus = 0x40;  // reserved bits set, or not locked to a master
inline constexpr std::uint8_t kWatchdog = 0x41;       // watchdog on with a factor 0, or the two differ
inline constexpr std::uint8_t kIdentNumber = 0x42;
inline constexpr std::uint8_t kConfiguration = 0x43;
inline constexpr std::uint8_t kNothingToAnswer = 0x44;  // an answer request before any data
}  // namespace SimDpError

class SimDpSlave : public platform::profibus::DpSlave {
 public:
  SimDpSlave(std::uint8_t station, std::uint16_t identNumber, std::vector<std::uint8_t> configuration);
  // The sample project's Profibus controller: station 2, ident 0x4B32, one
  // configuration byte 0xF1.
  static SimDpSlave Sample();

  std::uint8_t Station() const override { return x_station; }
  std::uint8_t Parametrise(const std::vector<std::uint8_t>& telegram,
                           const std::vector<std::uint8_t>& configuration) override;
  platform::profibus::DpAnswer Start() override;
  platform::profibus::DpAnswer Data(const std::vector<std::uint8_t>& data) override;
  platform::profibus::DpAnswer Read() override;
  platform::profibus::DpAnswer Parameter(const std::vector<std::uint8_t>& frame) override;
  void Reset() override;
  bool Fault(const std::string& line) override;

  bool Parametrised() const { return x_parametrised; }

 private:
  enum class Pending { None, Negative, Silence, RefuseStart, NoStart, LongAnswer };
  // The pending answer fault, taken once: Refused, None, or Data (no fault).
  platform::profibus::DpAnswer TakeFault();

  std::uint8_t x_station;
  std::uint16_t x_identNumber;
  std::vector<std::uint8_t> x_configuration;
  bool x_parametrised = false;
  bool x_hasAnswer = false;
  std::vector<std::uint8_t> x_answer;
  Pending x_pending = Pending::None;
  std::uint8_t x_faultByte = 0;
};

}  // namespace tools::kvxsim
