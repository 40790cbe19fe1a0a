#pragma once
// Event connections of a server object, one point per event interface.
// Advise and Unadvise may run while another thread fires: firing works on a
// counted snapshot of the sinks taken under the lock, so a sink that is
// unadvised meanwhile still lives through the call it is in.

#include "platform/com/Unknown.h"

#include <mutex>
#include <vector>

namespace platform::com {

class ConnectionPoint {
 public:
  explicit ConnectionPoint(const Guid& iid) : iid_(iid) {}

  const Guid& iid() const { return iid_; }
  // Connects a sink that has the point's interface; cookie names the
  // connection (from 1).
  HRESULT Advise(IUnknown* sink, std::uint32_t* cookie);
  HRESULT Unadvise(std::uint32_t cookie);
  // The connected sinks (as the point's interface) in connection order.
  std::vector<ComPtr<IUnknown>> sinks() const;
  void clear();

 private:
  struct Connection {
    std::uint32_t cookie;
    ComPtr<IUnknown> sink;
  };
  Guid iid_;
  mutable std::mutex lock_;
  std::vector<Connection> connections_;
  std::uint32_t nextCookie_ = 1;
};

// What a server object with events offers: its points by interface.
class IConnectionPointContainer : public IUnknown {
 public:
  // The point lives as long as the object.
  virtual HRESULT FindConnectionPoint(const Guid& iid, ConnectionPoint** point) = 0;

 protected:
  ~IConnectionPointContainer() = default;
};

}  // namespace platform::com
