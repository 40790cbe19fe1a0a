// The stand-in master library as the program folder holds it: the master
// functions by name, on one master with the simulated slave behind it, and
// the hook through which tests inject faults. For trying the suite by hand,
// IFAKDP_FAULTS holds fault lines separated by ';' that are armed when the
// library is first used (e.g. "delay 1500" for a slow board).

#include <cstddef>
#include <cstdlib>
#include <string>

#include "platform/dynlib/ExportTable.h"
#include "platform/profibus/DpMaster.h"
#include "platform/profibus/StandInMaster.h"
#include "tools/kvxsim/SimDpSlave.h"

namespace {

using platform::profibus::StandInMaster;

// Made at the first call and kept to the end of the process: the library
// may stay loaded while another user of it still runs.
StandInMaster& Master() {
  static auto* const slave = new tools::kvxsim::SimDpSlave(tools::kvxsim::SimDpSlave::Sample());
  static auto* const master = [] {
    auto* made = new StandInMaster(*slave);
    const char* faults = std::getenv("IFAKDP_FAULTS");
    std::string rest = faults ? faults : "";
    while (!rest.empty()) {
      const std::size_t end = rest.find(';');
      made->Fault(rest.substr(0, end));
      rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
    }
    return made;
  }();
  return *master;
}

std::uint8_t InitDll() { return Master().InitDll(); }
std::uint8_t ResetDevice() { return Master().ResetDevice(); }
std::uint8_t WatchMailbox(platform::profibus::DpNotifyFn notify, void* context) {
  return Master().WatchMailbox(notify, context);
}
std::uint8_t StopWatchThread() { return Master().StopWatchThread(); }
std::uint8_t WriteCommand(const std::uint8_t* block) { return Master().WriteCommand(block); }
std::uint8_t GetReport(std::uint8_t* block) { return Master().GetReport(block); }
std::uint8_t ReadInputData(std::uint8_t station, std::uint8_t* data, std::uint16_t length) {
  return Master().ReadInputData(station, data, length);
}
std::uint8_t WriteOutputData(std::uint8_t station, const std::uint8_t* data, std::uint16_t length) {
  return Master().WriteOutputData(station, data, length);
}
std::uint8_t ReadDataTransferList(std::uint8_t* list) { return Master().ReadDataTransferList(list); }
std::uint8_t ReadSystemDiagnostic(std::uint8_t* diagnostic) {
  return Master().ReadSystemDiagnostic(diagnostic);
}
int TestFault(const char* line) { return line && Master().Fault(line) ? 1 : 0; }

const platform::dynlib::ExportEntry kExports[] = {
    SUITE_EXPORT("InitDll", &InitDll),
    SUITE_EXPORT("ResetDevice", &ResetDevice),
    SUITE_EXPORT("WatchMailbox", &WatchMailbox),
    SUITE_EXPORT("StopWatchThread", &StopWatchThread),
    SUITE_EXPORT("DPEM_WriteCommand", &WriteCommand),
    SUITE_EXPORT("DPEM_GetReport", &GetReport),
    SUITE_EXPORT("DPEM_ReadInputData", &ReadInputData),
    SUITE_EXPORT("DPEM_WriteOutputData", &WriteOutputData),
    SUITE_EXPORT("DPEM_ReadDataTransferList", &ReadDataTransferList),
    SUITE_EXPORT("DPEM_ReadSystemDiagnostic", &ReadSystemDiagnostic),
    SUITE_EXPORT(platform::profibus::kDpTestFaultName, &TestFault),
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const platform::dynlib::ExportEntry* suite_export_table(
    std::size_t* count) {
  if (count) *count = sizeof kExports / sizeof kExports[0];
  return kExports;
}
