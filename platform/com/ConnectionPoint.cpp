/*
 * Keeps the sinks as counted references in one list guarded by a mutex. Advise stores the pointer
 * that QueryInterface gave it, Unadvise finds it again by cookie, and sinks copies the list so
 * that a caller can walk it unlocked.
 */
#include "platform/com/ConnectionPoint.h"

#include <algorithm>

namespace platform::com {

HRESULT ConnectionPoint::Advise(IUnknown* sink, std::uint32_t* cookie) {
  if (!sink || !cookie) return hr::kPointer;
  ComPtr<IUnknown> typed;
  // A success that yields no pointer is refused too, so the list holds no empty sink.
  if (failed(sink->QueryInterface(iid_, typed.out())) || !typed) return hr::kCannotConnect;
  std::lock_guard lock(lock_);
  *cookie = nextCookie_++;
  connections_.push_back({*cookie, std::move(typed)});
  return hr::kOk;
}

HRESULT ConnectionPoint::Unadvise(std::uint32_t cookie) {
  ComPtr<IUnknown> released;  // let go outside the lock
  // Destroyed before released, so a sink's final Release can call back into this point without a
  // deadlock.
  std::lock_guard lock(lock_);
  const auto it = std::find_if(connections_.begin(), connections_.end(),
                               [cookie](const Connection& c) { return c.cookie == cookie; });
  if (it == connections_.end()) return hr::kNoConnection;
  released = std::move(it->sink);
  connections_.erase(it);
  return hr::kOk;
}

std::vector<ComPtr<IUnknown>> ConnectionPoint::sinks() const {
  std::lock_guard lock(lock_);
  std::vector<ComPtr<IUnknown>> out;
  out.reserve(connections_.size());
  for (const Connection& c : connections_) out.push_back(c.sink);
  return out;
}

void ConnectionPoint::clear() {
  std::vector<Connection> released;
  {
    std::lock_guard lock(lock_);
    released.swap(connections_);
  }
}

}  // namespace platform::com
