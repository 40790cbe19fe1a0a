/*
 * Packs equal-length blocks of doubles into a sealed memory file and unpacks them on the other
 * side. Both directions take the byte count from blockBytes, so writer and reader share the same
 * bound and layout. The writer fills the file before sealing it; the reader checks seals, then
 * size, and only then allocates and copies.
 */
#include "viewer/client/SharedValueBlocks.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "viewer/client/ViewerBus.h"

namespace viewer::client {
namespace {

// The first seal forbids changing the set of seals; the others fix the size and the bytes.
constexpr int kRequiredSeals = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

// One write may take only part of the data, so the loop goes on from where it stopped; an
// interrupted write is repeated.
bool writeAll(int fd, const void* data, std::size_t bytes) {
  const char* p = static_cast<const char*>(data);
  while (bytes > 0) {
    const ssize_t n = ::write(fd, p, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    bytes -= static_cast<std::size_t>(n);
  }
  return true;
}

// Reads at explicit offsets because a passed descriptor shares its file position with the
// writer's, which stands at the end after writing. Reaching the end early counts as failure.
bool readAll(int fd, void* data, std::size_t bytes, off_t at) {
  char* p = static_cast<char*>(data);
  while (bytes > 0) {
    const ssize_t n = ::pread(fd, p, bytes, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    at += n;
    bytes -= static_cast<std::size_t>(n);
  }
  return true;
}

// The bytes of channels x count values, or 0 when beyond the bound.
std::size_t blockBytes(qsizetype channels, qint64 count) {
  if (channels < 1 || count < 1) return 0;
  const auto bytes = static_cast<unsigned long long>(channels) * static_cast<unsigned long long>(count);
  // Here bytes still counts values, so the bound is divided by 8: 256 MiB allows 33554432 doubles
  // over all channels.
  if (bytes > kMaxSharedBlockBytes / sizeof(double)) return 0;
  return static_cast<std::size_t>(bytes * sizeof(double));
}

}  // namespace

int WriteSharedBlocks(const QList<QList<double>>& values) {
  const qint64 count = values.isEmpty() ? 0 : values.front().size();
  for (const QList<double>& block : values)
    if (block.size() != count) return -1;
  const std::size_t bytes = blockBytes(values.size(), count);
  if (bytes == 0) return -1;
  const int fd = ::memfd_create("kurvana-values", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return -1;
  bool ok = ::ftruncate(fd, static_cast<off_t>(bytes)) == 0;
  for (qsizetype c = 0; ok && c < values.size(); ++c)
    ok = writeAll(fd, values[c].constData(), static_cast<std::size_t>(count) * sizeof(double));
  // Must come after the last write, since the write seal would make writing fail.
  ok = ok && ::fcntl(fd, F_ADD_SEALS, kRequiredSeals) == 0;
  if (ok) return fd;
  ::close(fd);
  return -1;
}

std::optional<std::vector<std::vector<double>>> ReadSharedBlocks(int fd, qsizetype channels, qint64 count) {
  const std::size_t bytes = blockBytes(channels, count);
  if (fd < 0 || bytes == 0) return std::nullopt;
  const int seals = ::fcntl(fd, F_GET_SEALS);
  // Checked before the size, because the size of an unsealed file could change after fstat.
  // Additional seals are accepted.
  if (seals < 0 || (seals & kRequiredSeals) != kRequiredSeals) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) != bytes)
    return std::nullopt;
  std::vector<std::vector<double>> out(static_cast<std::size_t>(channels));
  const std::size_t blockSize = static_cast<std::size_t>(count) * sizeof(double);
  for (std::size_t c = 0; c < out.size(); ++c) {
    out[c].resize(static_cast<std::size_t>(count));
    // Channel c starts at c times the block size: with three values per channel, channel 1 starts
    // at byte 24.
    if (!readAll(fd, out[c].data(), blockSize, static_cast<off_t>(c * blockSize))) return std::nullopt;
  }
  return out;
}

}  // namespace viewer::client
