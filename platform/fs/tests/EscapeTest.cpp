// What a symbolic link, an interrupted write and a reader of the folder
// must not get past.
#include <csignal>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace fs = platform::fs;
using suite::testing::readBytes;
using suite::testing::TempFolder;

namespace {

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  while (const dirent* e = dir ? ::readdir(dir) : nullptr) {
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.emplace_back(e->d_name);
  }
  if (dir) ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Runs writeAtomic in a child that the kernel kills once it has written
// limit bytes to any file, as a full disk or a power cut would cut it short.
int killedWrite(const std::string& file, std::size_t bytes, rlim_t limit) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    const rlimit small{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &small);
    fs::writeAtomic(file, std::string(bytes, 'n'));
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

}  // namespace

TEST(Escape, ALinkOutOfTheFolderIsRefusedForReadingAndWriting) {
  TempFolder project("escape-project");
  TempFolder outside("escape-outside");
  project.put("ctl/Bilder/Achse.bmp", "inside");
  outside.put("secret/Achse.bmp", "outside");
  ASSERT_EQ(::symlink((outside / "secret").c_str(), (project / "ctl/Bilder2").c_str()), 0);
  ASSERT_EQ(::symlink((outside / "secret").c_str(), (project / "ctl2").c_str()), 0);
  ASSERT_EQ(::symlink((project / "ctl/Bilder").c_str(), (project / "ctl/Nah").c_str()), 0);
  ASSERT_EQ(::symlink((outside / "gone").c_str(), (project / "ctl/tot").c_str()), 0);

  struct Case {
    const char* folder;
    const char* relative;
    bool allowed;
  };
  const Case cases[] = {
      {"ctl", "Bilder2\\Achse.bmp", false},  // read through a linked picture folder
      {"ctl", "Bilder2\\neu.bmp", false},    // write through it
      {"", "ctl2\\Achse.bmp", false},        // a linked controller folder
      {"", "ctl2\\sub\\neu.ini", false},
      {"ctl", "tot", false},  // a link leading nowhere
      {"ctl", "tot\\x", false},
      {"ctl", "Nah\\Achse.bmp", true},  // a link that stays inside
      {"ctl", "Bilder\\neu\\x.bmp", true},
  };
  for (const Case& c : cases) {
    const auto found = fs::confine(project / c.folder, c.relative);
    EXPECT_EQ(found.has_value(), c.allowed) << c.folder << " " << c.relative;
  }
  EXPECT_EQ(readBytes(outside / "secret/Achse.bmp"), "outside");
}

TEST(Escape, AKilledWriteLeavesTheOldFileWholeAndItsTemporaryIsRemovedLater) {
  TempFolder tmp("escape-write");
  const std::string file = tmp.put("ctl/pj.ini", "old contents");
  ASSERT_EQ(killedWrite(file, 8192, 4096), SIGXFSZ);
  EXPECT_EQ(readBytes(file), "old contents");
  const auto left = namesIn(tmp / "ctl");
  ASSERT_EQ(left.size(), 2u) << "the killed write's temporary file is there";
  EXPECT_TRUE(fs::isTempName(left.front())) << left.front();
  EXPECT_EQ(fs::list(tmp / "ctl", "*.*"), std::vector<std::string>{"pj.ini"}) << "listings skip it";

  tmp.put("ctl/.other.ini.1-2.tmp", "not ours");  // other programs' files stay
  ASSERT_EQ(fs::writeAtomic(tmp / "ctl/neu.ini", "x"), 0);
  EXPECT_EQ(namesIn(tmp / "ctl"), (std::vector<std::string>{".other.ini.1-2.tmp", "neu.ini", "pj.ini"}));
  EXPECT_EQ(readBytes(file), "old contents");
}

TEST(Escape, TemporaryNamesAreRecognised) {
  for (const char* name : {".pj.ini.123-0.~tmp", ".a-b.c.7-12.~tmp"})
    EXPECT_TRUE(fs::isTempName(name)) << name;
  for (const char* name : {"pj.ini.123-0.~tmp", ".pj.ini.x-0.~tmp", ".pj.ini.123-.~tmp", ".pj.ini.123-0.tmp",
                           ".pj.ini.tmp123-0", ".~tmp"})
    EXPECT_FALSE(fs::isTempName(name)) << name;
}
