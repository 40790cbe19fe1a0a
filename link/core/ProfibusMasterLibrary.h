#pragma once
// The Profibus master library named by "profi.ini": loaded from the program
// folder by its plain name only, with its ten functions looked up by name.

#include <string>

#include "platform/dynlib/Library.h"
#include "platform/profibus/DpMaster.h"

namespace ctrllink {

struct ProfibusFunctions {
  platform::profibus::InitDllFn initDll = nullptr;
  platform::profibus::ResetDeviceFn resetDevice = nullptr;
  platform::profibus::WatchMailboxFn watchMailbox = nullptr;
  platform::profibus::StopWatchThreadFn stopWatchThread = nullptr;
  platform::profibus::WriteCommandFn writeCommand = nullptr;
  platform::profibus::GetReportFn getReport = nullptr;
  platform::profibus::ReadInputDataFn readInputData = nullptr;
  platform::profibus::WriteOutputDataFn writeOutputData = nullptr;
  platform::profibus::ReadDataTransferListFn readDataTransferList = nullptr;
  platform::profibus::ReadSystemDiagnosticFn readSystemDiagnostic = nullptr;
};

class ProfibusMasterLibrary {
 public:
  // 0; 98 when `name` is not a library installed in the program folder (a
  // name with a folder part included); 97 when a function is missing.
  int Load(const std::string& name);
  void Free();
  bool IsLoaded() const { return x_library.isOpen(); }
  const ProfibusFunctions& Functions() const { return x_functions; }

 private:
  platform::dynlib::Library x_library;
  ProfibusFunctions x_functions;
};

}  // namespace ctrllink
