#include "platform/copydata/CopyData.h"

#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/copydata/SocketIo.h"

namespace platform::copydata {

namespace {

constexpr const char* kFolderName = "zandrel-suite";

// The folder exists, is a real folder, and belongs to this user alone.
bool isPrivateFolder(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

}  // namespace

std::string runtimeFolder() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  const std::string path = xdg != nullptr && *xdg != '\0'
                               ? std::string(xdg) + "/" + kFolderName
                               : "/tmp/" + std::string(kFolderName) + "-" + std::to_string(::getuid());
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return isPrivateFolder(path) ? path : std::string();
}

std::string handlePath(std::uint32_t handle) {
  const std::string folder = runtimeFolder();
  if (folder.empty()) return {};
  char name[16];
  std::snprintf(name, sizeof name, "h%08x", handle);
  return folder + "/" + name;
}

std::string titlePath(std::string_view title) {
  const std::string folder = runtimeFolder();
  if (folder.empty() || title.empty() || title.size() > kMaxTitleChars) return {};
  std::string name = "t";
  for (unsigned char c : title) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", c);
    name += hex;
  }
  return folder + "/" + name;
}

namespace {

// A connection kept open to one receiver: a sender that hands many packets
// to the same window in a row (a script's results) connects once. Each
// packet still waits for its acknowledgement before the next one goes.
struct KeptConnection {
  std::mutex mutex;
  int fd = -1;
  int timeoutMs = 0;  // the receive time-out set on fd
  ~KeptConnection() { drop(); }
  void drop() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    timeoutMs = 0;
  }
};

constexpr std::size_t kMaxKeptConnections = 8;
std::mutex g_keptMutex;
std::map<std::string, std::shared_ptr<KeptConnection>> g_kept;

std::shared_ptr<KeptConnection> keptFor(const std::string& path) {
  std::lock_guard lock(g_keptMutex);
  if (g_kept.size() >= kMaxKeptConnections && g_kept.find(path) == g_kept.end())
    std::erase_if(g_kept, [](const auto& entry) { return entry.second.use_count() == 1; });
  auto& slot = g_kept[path];
  if (!slot) slot = std::make_shared<KeptConnection>();
  return slot;
}

enum class Exchange { Acknowledged, Refused, TimedOut };

// The wait for the answer is the socket's own receive time-out, set when it
// changes: a packet on a kept connection costs one write and one read.
bool setAnswerTimeout(KeptConnection& c, int timeoutMs) {
  const int ms = timeoutMs > 0 ? timeoutMs : 1;  // 0 would wait for ever
  if (c.timeoutMs == ms) return true;
  timeval wait{ms / 1000, (ms % 1000) * 1000};
  if (::setsockopt(c.fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) != 0) return false;
  c.timeoutMs = ms;
  return true;
}

bool notYet(int error) { return error == EINTR || error == EAGAIN || error == EWOULDBLOCK; }

// The answer of a receiver whose thread is free comes within some tens of
// microseconds. Looking for it that long keeps the sender's CPU from being
// put to sleep and woken again for every packet; between looks the CPU is
// offered to whatever waits for it (the receiver itself, when it was woken
// onto this CPU). A later answer is waited for asleep, up to the time-out.
// 1: answered, 0: the receiver closed, -1 with errno: no answer (EAGAIN:
// not in time).
ssize_t awaitAnswer(int fd, char& answer) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point lookUntil = Clock::now() + std::chrono::microseconds(kAnswerLookMicros);
  ssize_t n = 0;
  for (;;) {
    n = ::recv(fd, &answer, 1, MSG_DONTWAIT);
    if (n >= 0 || !notYet(errno)) return n;
    if (Clock::now() >= lookUntil) break;
    ::sched_yield();
  }
  do {
    n = ::recv(fd, &answer, 1, 0);
  } while (n < 0 && errno == EINTR);
  return n;
}

Exchange exchange(KeptConnection& c, const std::string& wire, int timeoutMs) {
  if (!setAnswerTimeout(c, timeoutMs) || !WriteAll(c.fd, wire)) return Exchange::Refused;
  char answer = 0;
  const ssize_t n = awaitAnswer(c.fd, answer);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Exchange::TimedOut;
  return n == 1 && answer == kAck ? Exchange::Acknowledged : Exchange::Refused;
}

// The receiver's socket file name under the runtime folder that the
// environment names now: the key of its kept connection, found without
// touching the file system.
std::string keyOf(char kind, std::string_view name) {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  std::string key = xdg != nullptr ? xdg : "";
  key += '\n';
  key += kind;
  key.append(name);
  return key;
}

// The socket path is made (and the runtime folder checked) only when a new
// connection is needed.
template <class MakePath>
SendResult sendTo(const std::string& key, MakePath makePath, std::uint32_t dwData, std::string_view bytes,
                  int timeoutMs) {
  if (bytes.size() > kMaxPacketBytes) return SendResult::Failed;
  std::string wire;
  wire.reserve(8 + bytes.size());
  AppendU32(wire, dwData);
  AppendU32(wire, static_cast<std::uint32_t>(bytes.size()));
  wire.append(bytes);
  const std::shared_ptr<KeptConnection> kept = keptFor(key);
  std::lock_guard lock(kept->mutex);
  if (kept->fd >= 0) {
    const Exchange r = exchange(*kept, wire, timeoutMs);
    if (r == Exchange::Acknowledged) return SendResult::Delivered;
    kept->drop();
    // A receiver that did not answer in time may still handle the packet:
    // it is not sent twice. One that closed the kept connection handled
    // nothing (it acknowledges before it handles) and gets a new one.
    if (r == Exchange::TimedOut) return SendResult::Failed;
  }
  const std::string path = makePath();
  if (path.empty()) return SendResult::NoReceiver;
  kept->fd = ConnectTo(path);
  if (kept->fd < 0) return SendResult::NoReceiver;
  if (exchange(*kept, wire, timeoutMs) == Exchange::Acknowledged) return SendResult::Delivered;
  kept->drop();
  return SendResult::Failed;
}

}  // namespace

SendResult Send(std::uint32_t handle, std::uint32_t dwData, std::string_view bytes, int timeoutMs) {
  char name[16];
  std::snprintf(name, sizeof name, "%08x", handle);
  return sendTo(
      keyOf('h', name), [handle] { return handlePath(handle); }, dwData, bytes, timeoutMs);
}

SendResult SendToTitle(std::string_view title, std::uint32_t dwData, std::string_view bytes, int timeoutMs) {
  if (title.empty() || title.size() > kMaxTitleChars) return SendResult::NoReceiver;
  return sendTo(
      keyOf('t', title), [title] { return titlePath(title); }, dwData, bytes, timeoutMs);
}

namespace {

pid_t listenerOf(const std::string& path) {
  if (path.empty()) return 0;
  const int fd = ConnectTo(path);
  if (fd < 0) return 0;
  ucred peer{};
  socklen_t size = sizeof peer;
  const bool known = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
  ::close(fd);
  return known ? peer.pid : 0;
}

}  // namespace

pid_t ReceiverProcess(std::uint32_t handle) { return listenerOf(handlePath(handle)); }

pid_t ReceiverProcessOfTitle(std::string_view title) { return listenerOf(titlePath(title)); }

bool TitleExists(std::string_view title) {
  const std::string path = titlePath(title);
  if (path.empty()) return false;
  const int fd = ConnectTo(path);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace platform::copydata
