/*
 * Numbers sessions from one atomic counter, starting at 1.
 */
#include "link/core/TransportSession.h"

#include <atomic>

namespace ctrllink {

platform::msg::WParam NextTransportSession() {
  static std::atomic<platform::msg::WParam> last{0};
  return ++last;
}

}  // namespace ctrllink
