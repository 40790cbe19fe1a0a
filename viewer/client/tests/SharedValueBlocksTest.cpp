// Values handed to the viewer in a sealed memory file: what the client
// writes the viewer reads back, and the viewer refuses any file it could not
// trust to stay as announced.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "viewer/client/SharedValueBlocks.h"
#include "viewer/client/ViewerBus.h"

namespace viewer::client {
namespace {

// Closes its descriptor at the end of the scope and accepts -1 as none. Copying is deleted because
// two owners would close the same number twice.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// A memory file of the bytes of values, with the given seals.
int memoryFile(const std::vector<double>& values, int seals) {
  const int fd = ::memfd_create("test", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  const auto bytes = static_cast<ssize_t>(values.size() * sizeof(double));
  if (fd < 0 || ::write(fd, values.data(), static_cast<std::size_t>(bytes)) != bytes) return -1;
  if (seals != 0 && ::fcntl(fd, F_ADD_SEALS, seals) != 0) return -1;
  return fd;
}

// Takes one file through both directions with two channels of three values, so a mix-up of
// channels or of their order would show in the comparison.
TEST(SharedValueBlocksTest, TheViewerReadsWhatTheClientWrote) {
  const Fd fd(WriteSharedBlocks({{1.5, -2, 3}, {4, 5.25, 6}}));
  ASSERT_GE(fd.get(), 0);
  const auto blocks = ReadSharedBlocks(fd.get(), 2, 3);
  ASSERT_TRUE(blocks.has_value());
  EXPECT_EQ(*blocks, (std::vector<std::vector<double>>{{1.5, -2, 3}, {4, 5.25, 6}}));
  // The descriptor is still open for writing, so it is the write seal that makes this fail.
  EXPECT_NE(::write(fd.get(), "x", 1), 1) << "the client cannot change the values any more";
}

// The second case has blocks of equal length but no values, the third no blocks; both come to zero
// bytes, which is refused like uneven lengths.
TEST(SharedValueBlocksTest, BlocksNotOfOneLengthAreNotWritten) {
  EXPECT_EQ(WriteSharedBlocks({{1, 2}, {3}}), -1);
  EXPECT_EQ(WriteSharedBlocks({{}, {}}), -1);
  EXPECT_EQ(WriteSharedBlocks({}), -1);
}

// Each row gives an opener and the announced shape. Six doubles are 48 bytes: 2 x 4 announces 64
// and 2 x 2 announces 32, so the size check refuses both despite full seals. The row beyond the
// bound asks for 67108864 values, twice the limit, and is refused before the file is looked at.
TEST(SharedValueBlocksTest, FilesTheViewerCannotTrustAreRefused) {
  constexpr int kAll = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;
  const std::vector<double> six{1, 2, 3, 4, 5, 6};
  struct Case {
    const char* name;
    // A function, not a descriptor, so that each file is made in its own round and closed before
    // the next.
    std::function<int()> open;
    qsizetype channels;
    qint64 count;
  } cases[] = {
      {"not sealed: the client could still write", [&] { return memoryFile(six, 0); }, 2, 3},
      {"may still shrink", [&] { return memoryFile(six, kAll & ~F_SEAL_SHRINK); }, 2, 3},
      {"may still be written", [&] { return memoryFile(six, kAll & ~F_SEAL_WRITE); }, 2, 3},
      {"shorter than announced", [&] { return memoryFile(six, kAll); }, 2, 4},
      {"longer than announced", [&] { return memoryFile(six, kAll); }, 2, 2},
      {"no values", [&] { return memoryFile(six, kAll); }, 2, 0},
      {"beyond the bound", [&] { return memoryFile(six, kAll); }, 2,
       static_cast<qint64>(kMaxSharedBlockBytes / sizeof(double))},
      {"a pipe",
       [] {
         int p[2] = {-1, -1};
         // A pipe has no seals to query, so it is turned away before anything is read from it.
         if (::pipe(p) != 0) return -1;
         ::close(p[1]);
         return p[0];
       },
       1, 1},
      {"a plain file of the right size",
       [] {
         std::FILE* f = std::tmpfile();
         if (!f) return -1;
         const double one = 1;
         std::fwrite(&one, sizeof one, 1, f);
         // Brings the eight bytes out of the stdio buffer, so the file has the announced size and
         // the missing seals are the reason for refusal.
         std::fflush(f);
         // fclose closes the stream's own descriptor; the duplicate keeps the temporary file open
         // for the check.
         const int fd = ::dup(fileno(f));
         std::fclose(f);
         return fd;
       },
       1, 1},
      {"no descriptor", [] { return -1; }, 1, 1},
  };
  for (const auto& c : cases) {
    const Fd fd(c.open());
    EXPECT_FALSE(ReadSharedBlocks(fd.get(), c.channels, c.count).has_value()) << c.name;
  }
}

}  // namespace
}  // namespace viewer::client
