#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/profile/Profile.h"
#include "platform/profile/ProfileCache.h"
#include "platform/profile/ProfileDocument.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace profile = platform::profile;
using suite::testing::readBytes;
using suite::testing::writeBytes;

namespace {

constexpr int kKeysPerProcess = 200;

// Starts a process that writes its keys one write at a time.
pid_t startWriter(const std::string& file, const std::string& section, int writer) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  int failures = 0;
  for (int i = 0; i < kKeysPerProcess; ++i) {
    const std::string key = "w" + std::to_string(writer) + "k" + std::to_string(i);
    failures += profile::writeString(file, section, key, std::to_string(i)) != 0;
  }
  ::_exit(failures == 0 ? 0 : 1);
}

int waitFor(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ProfileAcrossProcesses : public ::testing::Test {
 protected:
  void SetUp() override { profile::clearCache(); }
  void TearDown() override { profile::ProfileCache::instance().setSettleNs(20'000'000); }
  suite::testing::TempFolder tmp_{"profile-lock"};
};

}  // namespace

// The lock is under test, not the disk: in memory where the system has a
// memory file system, 800 synced writes take seconds on a busy disk.
TEST_F(ProfileAcrossProcesses, TwoWritersLoseNoKey) {
  const char* previous = std::getenv("TMPDIR");
  const std::string saved = previous ? previous : "";
  if (::access("/dev/shm", W_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
  suite::testing::TempFolder memory("profile-lock");
  previous ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR");
  struct Case {
    const char* name;
    const char* sections[2];
  };
  for (const Case& c : {Case{"one section", {"S", "S"}}, Case{"two sections", {"S1", "S2"}}}) {
    const std::string file = memory / (std::string(c.sections[1]) + "pj.ini");
    writeBytes(file, "[Projekt]\r\nProjektname=x\r\n");
    const pid_t a = startWriter(file, c.sections[0], 1);
    const pid_t b = startWriter(file, c.sections[1], 2);
    ASSERT_EQ(waitFor(a), 0) << c.name;
    ASSERT_EQ(waitFor(b), 0) << c.name;

    const auto doc = profile::ProfileDocument::parse(readBytes(file));
    std::size_t keys = doc.keys(c.sections[0]).size();
    if (std::string(c.sections[0]) != c.sections[1]) keys += doc.keys(c.sections[1]).size();
    EXPECT_EQ(keys, 2u * kKeysPerProcess) << c.name;
    EXPECT_EQ(doc.get("Projekt", "Projektname", ""), "x") << c.name;
  }
}

// A same-size rewrite in place whose modification time is set back (touch -r,
// copy tools keeping times) shows only in the status-change time.
TEST_F(ProfileAcrossProcesses, RewriteWithTimeSetBackIsNoticed) {
  profile::ProfileCache::instance().setSettleNs(0);
  const std::string file = tmp_ / "pj.ini";
  writeBytes(file, "[A]\r\nk=1\r\n");
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  ASSERT_EQ(profile::getString(file, "A", "k", "leer"), "1");

  {
    const int fd = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "2", 1, 7), 1);
    ::close(fd);
  }
  // touch -r: the old times back; repeated until the clock has moved on so
  // the status-change time differs even on a coarse clock.
  const timespec times[2] = {before.st_atim, before.st_mtim};
  struct stat after {};
  do {
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
  } while (after.st_ctim.tv_sec == before.st_ctim.tv_sec && after.st_ctim.tv_nsec == before.st_ctim.tv_nsec);

  EXPECT_EQ(profile::getString(file, "A", "k", "leer"), "2");
  ASSERT_EQ(profile::writeString(file, "A", "other", "x"), 0);
  EXPECT_EQ(readBytes(file), "[A]\r\nk=2\r\nother=x\r\n") << "the next write keeps the other change";
}

TEST_F(ProfileAcrossProcesses, NamesWithBlanksAtTheirEndsMatchAndALoneCrEndsALine) {
  const std::string file = tmp_ / "pj.ini";
  writeBytes(file, "[A]\rk=1\r[B]\r\nq=2\n");
  EXPECT_EQ(profile::getString(file, " A ", " k ", "leer"), "1");
  EXPECT_EQ(profile::getString(file, "B", "q", "leer"), "2");
  for (int i = 0; i < 3; ++i) ASSERT_EQ(profile::writeString(file, " A", " k ", std::to_string(i)), 0);
  ASSERT_EQ(profile::writeString(file, " C ", "\tn ", "v"), 0);
  EXPECT_EQ(readBytes(file), "[A]\r\nk=2\r\n[B]\r\nq=2\r\n[C]\r\nn=v\r\n");
  ASSERT_EQ(profile::deleteKey(file, "A ", " k"), 0);
  ASSERT_EQ(profile::deleteSection(file, " B "), 0);
  EXPECT_EQ(readBytes(file), "[A]\r\n[C]\r\nn=v\r\n");
}

// A lock on a file that did not exist creates it only for a write that
// happens; a delete in a missing file leaves nothing behind.
TEST_F(ProfileAcrossProcesses, NoEmptyFileLeftWhenNothingIsWritten) {
  const std::string file = tmp_ / "new.ini";
  ASSERT_EQ(profile::deleteKey(file, "A", "k"), 0);
  EXPECT_NE(::access(file.c_str(), F_OK), 0);
  ASSERT_EQ(profile::update(file,
                            [](profile::ProfileDocument& doc) {
                              doc.set("A", "k", "1");
                              return true;
                            }),
            0);
  EXPECT_EQ(readBytes(file), "[A]\r\nk=1\r\n");
}
