#include "platform/copydata/CopyDataEndpoint.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "platform/copydata/SocketIo.h"

namespace platform::copydata {

namespace {

constexpr int kListenBacklog = 8;
constexpr std::size_t kMaxPendingConnections = 16;
constexpr int kHandleAttempts = 16;

std::uint32_t randomHandle() {
  static std::random_device device;
  std::uint32_t handle = 0;
  while (handle == 0) handle = device();
  return handle;
}

// Hands a notifier to the event loop for deletion: it may be the one whose
// signal is being handled.
void retire(std::unique_ptr<QSocketNotifier>& notifier) {
  if (!notifier) return;
  notifier->setEnabled(false);
  QObject::disconnect(notifier.get(), nullptr, nullptr, nullptr);
  notifier.release()->deleteLater();
}

// True when the socket file at `path` is left over (nobody listens) and has
// been removed.
bool ReplaceStale(const std::string& path) {
  if (const int alive = ConnectTo(path); alive >= 0) {
    ::close(alive);
    return false;
  }
  return ::unlink(path.c_str()) == 0;
}

}  // namespace

struct CopyDataEndpoint::Connection {
  int fd = -1;
  pid_t pid = 0;
  std::string received;
  std::unique_ptr<QSocketNotifier> notifier;
};

CopyDataEndpoint::CopyDataEndpoint(Handler handler) : handler_(std::move(handler)) {
  for (int i = 0; i < kHandleAttempts && fd_ < 0; ++i) {
    const std::uint32_t handle = randomHandle();
    if (Listen(handlePath(handle))) handle_ = handle;
  }
}

CopyDataEndpoint::CopyDataEndpoint(std::string_view title, Handler handler) : handler_(std::move(handler)) {
  Listen(titlePath(title));
}

CopyDataEndpoint::~CopyDataEndpoint() {
  for (auto& c : connections_) {
    retire(c->notifier);
    ::close(c->fd);
  }
  retire(notifier_);
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(path_.c_str());
  }
}

// Binds the socket at `path`. A socket file that nobody listens on any more
// (its program ended without removing it) is replaced; a live one is not.
bool CopyDataEndpoint::Listen(const std::string& path) {
  sockaddr_un address{};
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  const auto bindIt = [&] { return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address); };
  if (bindIt() != 0 && !(errno == EADDRINUSE && ReplaceStale(path) && bindIt() == 0)) {
    ::close(fd);
    return false;
  }
  if (::listen(fd, kListenBacklog) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { OnAccept(); });
  return true;
}

void CopyDataEndpoint::OnAccept() {
  const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return;
  ucred peer{};
  socklen_t size = sizeof peer;
  const bool known = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
  if (!known || peer.uid != ::getuid() || connections_.size() >= kMaxPendingConnections) {
    ::close(fd);
    return;
  }
  auto c = std::make_unique<Connection>();
  c->fd = fd;
  c->pid = peer.pid;
  c->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  Connection* raw = c.get();
  QObject::connect(c->notifier.get(), &QSocketNotifier::activated, [this, raw] { OnReadable(raw); });
  connections_.push_back(std::move(c));
}

void CopyDataEndpoint::OnReadable(Connection* c) {
  char chunk[4096];
  const ssize_t n = ::read(c->fd, chunk, sizeof chunk);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (n <= 0) {
    Drop(c);
    return;
  }
  c->received.append(chunk, static_cast<std::size_t>(n));
  if (c->received.size() < kPacketHeaderBytes) return;
  const std::uint32_t length = ReadU32(c->received.data() + 4);
  if (length > kMaxPacketBytes || c->received.size() > kPacketHeaderBytes + length) {
    Drop(c);  // too long, or more than the packet: refused whole
    return;
  }
  if (c->received.size() < kPacketHeaderBytes + length) return;
  Packet packet;
  packet.dwData = ReadU32(c->received.data());
  packet.bytes = c->received.substr(kPacketHeaderBytes);
  packet.senderPid = c->pid;
  c->received.clear();
  // A heard sender keeps its connection for its next packet; any other is
  // dropped without an answer.
  const bool heard = onlyFrom_ == 0 || c->pid == onlyFrom_;
  if (!heard || !WriteAll(c->fd, std::string_view(&kAck, 1))) {
    Drop(c);
    return;
  }
  // Last: the handler may end this endpoint.
  if (handler_) handler_(packet);
}

void CopyDataEndpoint::Drop(Connection* c) {
  const auto it = std::find_if(connections_.begin(), connections_.end(),
                               [c](const std::unique_ptr<Connection>& p) { return p.get() == c; });
  if (it == connections_.end()) return;
  retire((*it)->notifier);
  ::close((*it)->fd);
  connections_.erase(it);
}

}  // namespace platform::copydata
