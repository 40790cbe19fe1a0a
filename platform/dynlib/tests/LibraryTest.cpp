/*
 * Runs Library against real shared objects in a program folder built for each test: name mapping,
 * lookup by decoration, letter case, the separate load errors, and libraries that are closed or
 * moved from. The folder is set through a process-wide call, so it has to be in place before
 * open() and is set anew after each test.
 */
#include "platform/dynlib/Library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/progdir/ProgramFolder.h"
#include "platform/testing/TempFolder.h"

namespace sfs = std::filesystem;
using platform::dynlib::Error;
using platform::dynlib::Library;

namespace {

using Probe2 = int (*)(int, int);
using Probe3 = int (*)(int, int, int);

// A program folder of its own: the probe library, a library without table,
// a file that is no library; a probe copy lies beside it, outside.
class DynlibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = tmp_.path();
    prog_ = root_ / "prog";
    sfs::create_directories(prog_);
    sfs::create_directories(root_ / "elsewhere");
    sfs::copy_file(sfs::path(DYNLIB_TEST_PROG) / "probe.so", prog_ / "probe.so");
    sfs::copy_file(sfs::path(DYNLIB_TEST_PROG) / "plain.so", prog_ / "plain.so");
    // A loadable library, so that refusing it can only come from its name and not from the file.
    sfs::copy_file(sfs::path(DYNLIB_TEST_PROG) / "probe.so", root_ / "elsewhere" / "outside.so");
    std::ofstream(prog_ / "broken.so") << "not a shared object\n";
    platform::setProgramFolder(prog_.string());
  }
  void TearDown() override {
    platform::setProgramFolder("");
  }
  suite::testing::TempFolder tmp_{"dynlib_test"};
  sfs::path root_;
  sfs::path prog_;
};

TEST(DynlibNames, DllNamesMapToSharedObjects) {
  EXPECT_EQ(platform::dynlib::sharedObjectName("selvar.dll"), "selvar.so");
  // Only the ending is replaced; the stem keeps its letter case.
  EXPECT_EQ(platform::dynlib::sharedObjectName("D_MRES.DLL"), "D_MRES.so");
  EXPECT_EQ(platform::dynlib::sharedObjectName("selvar.so"), "selvar.so");
  EXPECT_EQ(platform::dynlib::sharedObjectName("selvar"), "selvar.so");
  EXPECT_EQ(platform::dynlib::sharedObjectName("a.b.dll"), "a.b.so");
}

TEST_F(DynlibTest, FindsEachDecorationByExactName) {
  Library lib;
  ASSERT_EQ(lib.open("probe.dll"), Error::None);
  EXPECT_EQ(lib.path(), (prog_ / "probe.so").string());

  const auto p8 = lib.function<Probe2>("_Probe@8");
  const auto p12 = lib.function<Probe3>("_Probe@12");
  ASSERT_NE(p8, nullptr);
  ASSERT_NE(p12, nullptr);
  EXPECT_EQ(p8(2, 3), 5);
  // 1000 + 1 + 2 + 3: the thousand shows that the three-argument function was reached and not its
  // namesake.
  EXPECT_EQ(p12(1, 2, 3), 1006);

  platform::dynlib::AnyFunction address = nullptr;
  // Near misses: no decoration, no underscore, other case, a trailing space, and "_Probe@1", which
  // is the beginning of "_Probe@12".
  for (const char* name : {"_Probe", "Probe@8", "_probe@8", "_Probe@8 ", "_Probe@1"}) {
    EXPECT_EQ(lib.lookup(name, address), Error::NameMissing) << name;
    EXPECT_EQ(address, nullptr) << name;
  }
}

TEST_F(DynlibTest, WindowsNamesFindTheLibraryWithoutRegardToCase) {
  // "PROBE.DLL" becomes "PROBE.so", which matches probe.so only when letter case is ignored.
  for (const char* name : {"PROBE.DLL", "Probe.dll", "probe", "probe.so"}) {
    Library lib;
    EXPECT_EQ(lib.open(name), Error::None) << name;
    EXPECT_NE(lib.find("_Probe@8"), nullptr) << name;
  }
}

TEST_F(DynlibTest, LoadFailuresAreDistinct) {
  struct Case {
    const char* name;
    Error expected;
  };
  // Backslashes count as folder separators too. "elsewhere/outside.dll" does not exist under the
  // program folder, yet the error is about the name, as that is checked before any file is looked
  // for.
  const Case cases[] = {
      {"missing.dll", Error::LibraryMissing},
      {"plain.dll", Error::NotSuiteLibrary},
      {"broken.dll", Error::NotLoadable},
      {"../elsewhere/outside.dll", Error::OutsideProgramFolder},
      {"..\\elsewhere\\outside.dll", Error::OutsideProgramFolder},
      {"elsewhere/outside.dll", Error::OutsideProgramFolder},
      {"..", Error::OutsideProgramFolder},
      {"", Error::OutsideProgramFolder},
  };
  for (const Case& c : cases) {
    Library lib;
    EXPECT_EQ(lib.open(c.name), c.expected) << c.name;
    EXPECT_FALSE(lib.isOpen()) << c.name;
  }
  const std::string absolute = (root_ / "elsewhere" / "outside.so").string();
  // One object goes through several failures, to show that each open() replaces the path and
  // message of the one before.
  Library lib;
  EXPECT_EQ(lib.open(absolute), Error::OutsideProgramFolder);
  EXPECT_EQ(lib.open("missing.dll"), Error::LibraryMissing);
  EXPECT_EQ(lib.path(), (prog_ / "missing.so").string());
  EXPECT_EQ(lib.open("broken.dll"), Error::NotLoadable);
  EXPECT_FALSE(lib.loaderMessage().empty());
}

TEST_F(DynlibTest, ClosedOrMovedFromLibraryFindsNothing) {
  Library lib;
  platform::dynlib::AnyFunction address = nullptr;
  EXPECT_EQ(lib.lookup("_Probe@8", address), Error::NotOpen);

  ASSERT_EQ(lib.open("probe.dll"), Error::None);
  Library moved = std::move(lib);
  // Reading lib after the move is intended: moving empties its handle, so it behaves like a
  // library never opened.
  EXPECT_FALSE(lib.isOpen());
  EXPECT_EQ(lib.find("_Probe@8"), nullptr);
  EXPECT_NE(moved.find("_Probe@8"), nullptr);
  moved.close();
  EXPECT_EQ(moved.lookup("_Probe@8", address), Error::NotOpen);
}

}  // namespace
