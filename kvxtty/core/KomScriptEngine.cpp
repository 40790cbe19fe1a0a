/*
 * Opens the port for a script, turning the code for an already open port into success and passing
 * other codes on.
 */
#include "kvxtty/core/KomScriptEngine.h"

namespace kvxtty {

namespace {
constexpr int kAlreadyOpen = -1;
}

int KomScriptEngine::OpenPort(const std::string& name) {
  const int code = tty_.Open(receiveWindow_, Hwnd::Null, name);
  return code == kAlreadyOpen ? 0 : code;
}

int KomScriptEngine::ReopenPort() {
  const int code = tty_.Open(receiveWindow_, Hwnd::Null);
  return code == kAlreadyOpen ? 0 : code;
}

}  // namespace kvxtty
