/*
 * Loads the master library and looks up its functions, so that after a call either the library is
 * open with every pointer set or it is closed with every pointer null.
 */
#include "link/core/ProfibusMasterLibrary.h"

#include "link/core/LinkConstants.h"

namespace ctrllink {

namespace {
template <class Fn>
bool Find(const platform::dynlib::Library& library, const char* name, Fn& out) {
  out = library.function<Fn>(name);
  return out != nullptr;
}
}  // namespace

int ProfibusMasterLibrary::Load(const std::string& name) {
  Free();
  if (x_library.open(name) != platform::dynlib::Error::None) return TransportOpen::kNoLibrary;
  ProfibusFunctions f;
  const auto& n = platform::profibus::kDpFunctionNames;
  // Names and members pair by position only, so a new order in the name table must be followed
  // here.
  const bool complete = Find(x_library, n[0], f.initDll) && Find(x_library, n[1], f.resetDevice) &&
                        Find(x_library, n[2], f.watchMailbox) && Find(x_library, n[3], f.stopWatchThread) &&
                        Find(x_library, n[4], f.writeCommand) && Find(x_library, n[5], f.getReport) &&
                        Find(x_library, n[6], f.readInputData) && Find(x_library, n[7], f.writeOutputData) &&
                        Find(x_library, n[8], f.readDataTransferList) &&
                        Find(x_library, n[9], f.readSystemDiagnostic);
  if (!complete) {
    Free();
    return TransportOpen::kMissingFunction;
  }
  x_functions = f;
  return 0;
}

void ProfibusMasterLibrary::Free() {
  x_library.close();
  // The pointers lead into the closed library. Copies, such as the one a ProfibusSequence holds,
  // are not cleared here, so a sequence must be done with them first.
  x_functions = {};
}

}  // namespace ctrllink
