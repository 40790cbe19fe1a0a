#pragma once
// The settings of "profi.ini" in the controller folder: the master's station
// and class, its library, the bus parameters of the section named by the
// Profibus baud-rate text (as the record the master takes) and the slave's
// parameters. Every key but [STATION] Klasse must be present.

#include <cstdint>
#include <string>
#include <vector>

namespace ctrllink {

struct ProfiSettings {
  std::uint32_t masterAddress = 0;
  int masterClass = 2;  // 1: a class-1 master (answers are polled)
  std::string library;  // IfakDll: the master library's file name
  std::vector<std::uint8_t> busParameters;
  // [SlavePara]
  std::uint32_t s1Flag = 0;
  std::uint32_t slaveType = 0;
  std::uint32_t stationStatus = 0;
  std::uint32_t wdFact1 = 0;
  std::uint32_t minTsdr = 0;
  std::uint32_t identNumber = 0;
  std::uint32_t groupIdent = 0;
  std::vector<std::uint8_t> userPrmData;  // at most five bytes each
  std::vector<std::uint8_t> cfgData;
  std::vector<std::uint8_t> addTab;
  std::vector<std::uint8_t> slaveUserData;

  // The slave's station: the first value of the address table.
  std::uint8_t SlaveStation() const { return addTab.empty() ? 0 : addTab.front(); }
};

// The name the bus-parameter record carries behind its values.
inline constexpr const char* kProfiMasterName = "Masterstation is Pro USB";
// The most values a list key ("0x%x,0x%x,...") gives.
inline constexpr std::size_t kProfiListValues = 5;

// Reads "profi.ini" at `path` with the bus-parameter section `baudText`:
// 0, or 99 when the file is missing, a required key is absent or a value is
// not a number of its form; `out` is then unchanged.
int ReadProfiIni(const std::string& path, const std::string& baudText, ProfiSettings& out);

}  // namespace ctrllink
