#include "platform/copydata/CopyData.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

SendResult sendTo(const std::string& path, std::uint32_t dwData, std::string_view bytes, int timeoutMs) {
  if (path.empty()) return SendResult::NoReceiver;
  if (bytes.size() > kMaxPacketBytes) return SendResult::Failed;
  const int fd = ConnectTo(path);
  if (fd < 0) return SendResult::NoReceiver;
  std::string wire;
  wire.reserve(8 + bytes.size());
  AppendU32(wire, dwData);
  AppendU32(wire, static_cast<std::uint32_t>(bytes.size()));
  wire.append(bytes);
  bool ok = WriteAll(fd, wire);
  if (ok) {
    pollfd p{fd, POLLIN, 0};
    char answer = 0;
    ok = ::poll(&p, 1, timeoutMs) == 1 && ::read(fd, &answer, 1) == 1 && answer == kAck;
  }
  ::close(fd);
  return ok ? SendResult::Delivered : SendResult::Failed;
}

}  // namespace

SendResult Send(std::uint32_t handle, std::uint32_t dwData, std::string_view bytes, int timeoutMs) {
  return sendTo(handlePath(handle), dwData, bytes, timeoutMs);
}

SendResult SendToTitle(std::string_view title, std::uint32_t dwData, std::string_view bytes, int timeoutMs) {
  return sendTo(titlePath(title), dwData, bytes, timeoutMs);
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
