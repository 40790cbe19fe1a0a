#pragma once
// The receiving side of platform/copydata: one listening socket per
// receiving window. Packets are handed to the handler on the thread that
// created the endpoint (which runs a Qt event loop), one at a time; only
// processes of the same user can connect, and with AcceptOnlyFrom only the
// named process is heard: packets of any other process are dropped unseen.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/copydata/CopyData.h"

class QSocketNotifier;

namespace platform::copydata {

class CopyDataEndpoint {
 public:
  using Handler = std::function<void(const Packet&)>;

  // Listens under a new random handle; IsOpen() is false when no socket
  // could be made.
  explicit CopyDataEndpoint(Handler handler);
  // Listens under a title (a window found by title); refused (IsOpen false)
  // while another receiver listens under it.
  CopyDataEndpoint(std::string_view title, Handler handler);
  ~CopyDataEndpoint();
  CopyDataEndpoint(const CopyDataEndpoint&) = delete;
  CopyDataEndpoint& operator=(const CopyDataEndpoint&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  std::uint32_t Handle() const { return handle_; }
  // 0: any process of this user.
  void AcceptOnlyFrom(pid_t pid) { onlyFrom_ = pid; }

 private:
  struct Connection;
  bool Listen(const std::string& path);
  void OnAccept();
  void OnReadable(Connection* c);
  void Drop(Connection* c);

  Handler handler_;
  int fd_ = -1;
  std::uint32_t handle_ = 0;
  std::string path_;
  pid_t onlyFrom_ = 0;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::vector<std::unique_ptr<Connection>> connections_;
};

}  // namespace platform::copydata
