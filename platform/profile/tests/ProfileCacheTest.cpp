#include "platform/profile/Profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <ctime>
#include <fstream>
#include <thread>

#include "platform/profile/ProfileCache.h"
#include "platform/profile/ReadBurst.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace profile = platform::profile;
using suite::testing::readBytes;
using suite::testing::TempFolder;

namespace {

// Rewrites a file in place (same inode) and sets its modification time.
void rewriteInPlace(const std::string& path, const std::string& bytes, const timespec& mtime) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  const timespec times[2] = {mtime, mtime};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Another program writes the key, with the lock, and ends.
void writeFromAnotherProcess(const std::string& file, const std::string& value) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(profile::writeString(file, "A", "k", value) == 0 ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

class ProfileCache : public ::testing::Test {
 protected:
  void SetUp() override { profile::clearCache(); }
  std::string value() { return profile::getString(file_, "A", "k", "leer", 124); }
  TempFolder tmp_;
  std::string file_ = tmp_.put("x.ini", "[A]\r\nk=1\r\n");
};

}  // namespace

// A file changed long ago is served from the cache until its stamp changes;
// each part of the stamp on its own makes the cache read again.
TEST_F(ProfileCache, NoticesEveryKindOfChangeOnDisk) {
  timespec old{};
  ::clock_gettime(CLOCK_REALTIME, &old);
  old.tv_sec -= 100;
  rewriteInPlace(file_, "[A]\r\nk=1\r\n", old);
  ASSERT_EQ(value(), "1");

  rewriteInPlace(file_, "[A]\r\nk=9\r\n", old);  // only the status-change time moved
  EXPECT_EQ(value(), "9");

  timespec later = old;
  later.tv_nsec = (old.tv_nsec + 1) % 1000000000;
  rewriteInPlace(file_, "[A]\r\nk=2\r\n", later);  // 1 ns later
  EXPECT_EQ(value(), "2");

  rewriteInPlace(file_, "[A]\r\nk=33\r\n", later);  // other size
  EXPECT_EQ(value(), "33");

  const std::string other = tmp_.put("other.ini", "[A]\r\nk=44\r\n");
  const timespec same[2] = {later, later};
  ::utimensat(AT_FDCWD, other.c_str(), same, 0);
  ASSERT_EQ(std::rename(other.c_str(), file_.c_str()), 0);  // new inode
  EXPECT_EQ(value(), "44");

  std::remove(file_.c_str());
  EXPECT_EQ(value(), "leer");
}

// Many kernels take file times from a coarse clock, so two writes within one
// tick carry the same time. A file rewritten to the same size right after it
// was read must still be read again.
TEST_F(ProfileCache, NoticesARewriteWithinTheSameClockTick) {
  for (int round = 0; round < 5; ++round) {
    timespec tick{};
    ::clock_gettime(CLOCK_REALTIME, &tick);
    rewriteInPlace(file_, "[A]\r\nk=a\r\n", tick);
    ASSERT_EQ(value(), "a");
    rewriteInPlace(file_, "[A]\r\nk=b\r\n", tick);
    ASSERT_EQ(value(), "b") << "round " << round;
  }
}

TEST_F(ProfileCache, OurWritesUpdateItAndPathsResolveLikeFiles) {
  ASSERT_EQ(value(), "1");
  ASSERT_EQ(profile::writeString(file_, "a", "K", "neu"), 0);
  EXPECT_EQ(value(), "neu");
  EXPECT_EQ(readBytes(file_), "[A]\r\nk=neu\r\n");

  tmp_.put("Ctl/Version.txt", "[Version]\r\nHauptVers=5_22\r\n");
  EXPECT_EQ(profile::getString(tmp_ / "ctl\\VERSION.TXT", "version", "hauptvers", "GetProfileLeer", 257),
            "5_22");
  ASSERT_EQ(profile::writeString(tmp_ / "CTL\\version.txt", "Version", "Vers", "5.22"), 0);
  EXPECT_EQ(readBytes(tmp_ / "Ctl/Version.txt"), "[Version]\r\nHauptVers=5_22\r\nVers=5.22\r\n");
}

TEST_F(ProfileCache, ReadersAndAWriterOnSeveralThreads) {
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([this] {
      for (int i = 0; i < 200; ++i) {
        const std::string v = value();
        EXPECT_FALSE(v.empty() || v == "leer") << v;
      }
    });
  }
  for (int i = 0; i < 20; ++i) ASSERT_EQ(profile::writeString(file_, "A", "k", std::to_string(i + 10)), 0);
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(value(), "29");
}

// Outside a burst the next read sees another program's write; inside one the
// file is checked once, so every read of the burst sees one state of it, and
// the first read after the burst sees the change.
TEST_F(ProfileCache, ABurstReadsOneStateAndTheReadAfterItSeesAnotherProgramsWrite) {
  ASSERT_EQ(value(), "1");
  writeFromAnotherProcess(file_, "2");
  EXPECT_EQ(value(), "2");
  {
    const profile::ReadBurst burst;
    EXPECT_EQ(value(), "2");
    writeFromAnotherProcess(file_, "3");
    EXPECT_EQ(value(), "2");
    std::remove(file_.c_str());  // nothing of the file is asked within the burst
    EXPECT_EQ(value(), "2");
    EXPECT_EQ(profile::getString(file_, "a", "K", "leer"), "2");
  }
  EXPECT_EQ(value(), "leer");
  writeFromAnotherProcess(file_, "4");
  EXPECT_EQ(value(), "4");
}

// A burst's own writes are seen by its next reads, also from an inner burst;
// a file written behind the library's back shows once the burst has ended.
TEST_F(ProfileCache, ABurstSeesItsOwnWritesAndNests) {
  {
    const profile::ReadBurst outer;
    ASSERT_EQ(value(), "1");
    {
      const profile::ReadBurst inner;
      ASSERT_EQ(profile::writeString(file_, "A", "k", "neu"), 0);
      EXPECT_EQ(value(), "neu");
    }
    EXPECT_EQ(value(), "neu");
    rewriteInPlace(file_, "[A]\r\nk=anders\r\n", timespec{1000, 0});
    EXPECT_EQ(value(), "neu");
  }
  EXPECT_EQ(value(), "anders");
}

// A write after our own builds on the file as it is on disk: what another
// program wrote in between (in place, same size, same times) is kept, and a
// burst that still reads our last write sees the next one afterwards.
TEST_F(ProfileCache, AWriteAfterOurOwnKeepsWhatAnotherProgramWroteBetween) {
  profile::ProfileCache::instance().setSettleNs(0);  // the stamp alone decides
  ASSERT_EQ(profile::writeString(file_, "A", "k", "a"), 0);
  struct stat st {};
  ASSERT_EQ(::stat(file_.c_str(), &st), 0);
  rewriteInPlace(file_, "[A]\r\nk=b\r\n", st.st_mtim);
  ASSERT_EQ(profile::writeString(file_, "A", "j", "1"), 0);
  EXPECT_EQ(readBytes(file_), "[A]\r\nk=b\r\nj=1\r\n");
  ASSERT_EQ(profile::writeString(file_, "A", "j", "2"), 0);
  {
    const profile::ReadBurst burst;
    EXPECT_EQ(value(), "b");
    ASSERT_EQ(profile::writeString(file_, "A", "k", "c"), 0);
    EXPECT_EQ(value(), "c");
  }
  EXPECT_EQ(readBytes(file_), "[A]\r\nk=c\r\nj=2\r\n");
  profile::ProfileCache::instance().setSettleNs(20'000'000);
}
