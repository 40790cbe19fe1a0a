// Sets of files replaced as one: a process killed or a step failing at any
// point leaves either the whole old set or, once completed, the whole new one.
#include "platform/fs/Fs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "platform/fs/tests/KilledSet.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace fs = platform::fs;
using suite::testing::readBytes;
using suite::testing::TempFolder;

namespace {

// Every entry of a folder, hidden ones included, with its contents.
std::map<std::string, std::string> contents(const std::string& folder) {
  // Keyed by name, so the order of the folder's entries doesn't matter. Comparing whole maps also
  // catches leftovers, since an extra temporary file or journal makes them differ.
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    out[e.path().filename().string()] = readBytes(e.path().string());
  return out;
}

// A program with its definitions and texts, and the code made from it.
struct ProgramSet {
  TempFolder dir{"write-set"};
  ProgramSet() {
    dir.put("1k4.ncp", "old program");
    dir.put("1k4.fhr", "old definitions");
    dir.put("d_1k4.txf", "old texts");
    dir.put("1k4.cod", "old code");
  }
  std::map<std::string, std::string> oldSet() const {
    return {{"1k4.ncp", "old program"},
            {"1k4.fhr", "old definitions"},
            {"d_1k4.txf", "old texts"},
            {"1k4.cod", "old code"}};
  }
  // 1k4.cod is missing here because save() removes it.
  std::map<std::string, std::string> newSet() const {
    return {{"1k4.ncp", "new program"}, {"1k4.fhr", "new definitions"}, {"d_1k4.txf", "new texts"}};
  }
  // Asked in other letter cases: the existing names are kept.
  int save() const {
    return fs::writeAtomicAll({{dir / "1K4.NCP", "new program"},
                               {dir / "1k4.FHR", "new definitions"},
                               {dir / "d_1k4.txf", "new texts"}},
                              nullptr, {dir / "1K4.COD"});
  }
};

// The steps a save of ProgramSet goes through, in order.
std::vector<std::string> stepsOfASave() {
  // Records the steps of a real save that succeeds, so the tests can stop at each of them without
  // a second list to maintain. Returning 0 from the hook lets a step go ahead.
  ProgramSet set;
  std::vector<std::string> steps;
  fs::setWriteStepHook([&steps](const std::string&, const std::string& step) {
    steps.push_back(step);
    return 0;
  });
  EXPECT_EQ(set.save(), 0);
  // The hook refers to the local steps, so it must be gone before this function returns.
  fs::setWriteStepHook(nullptr);
  return steps;
}

}  // namespace

TEST(WriteSet, AKillAtAnyStepLeavesTheOldSetOrTheNewOne) {
  const std::vector<std::string> steps = stepsOfASave();
  // The order is pinned because the tests below count on it: 0 to 2 write temporary files, 3
  // writes the journal, 4 to 6 rename and 7 removes.
  ASSERT_EQ(steps, (std::vector<std::string>{"temp 1k4.ncp", "temp 1k4.fhr", "temp d_1k4.txf", "journal",
                                             "rename 1k4.ncp", "rename 1k4.fhr", "rename d_1k4.txf",
                                             "remove 1k4.cod"}));
  for (std::size_t k = 0; k < steps.size(); ++k) {
    ProgramSet set;
    // The child leaves through _exit, so its copy of set is never destroyed and the folder stays
    // for the parent to look at.
    const pid_t child = ::fork();
    if (child == 0) {
      fs::setWriteStepHook([&steps, k](const std::string&, const std::string& step) {
        // The hook runs before the step it names, so steps[k] itself is not done. A child that
        // never gets to that step ends with 1 instead, and the parent's check fails.
        if (step == steps[k]) ::_exit(0);
        return 0;
      });
      set.save();
      ::_exit(1);
    }
    // Should waitpid fail, the status stays -1, whose exit code reads as 255 and not as 0.
    int status = -1;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0) << steps[k];
    // The next write into the folder finds what the killed process left.
    ASSERT_EQ(fs::writeAtomic(set.dir / "pj.ini", "x"), 0);
    auto after = contents(set.dir.path());
    after.erase("pj.ini");
    // The whole journal is what commits a set. At k = 3 it isn't written yet, so the old files
    // stay. At k = 4 it is whole though no file has been renamed, and the next write has to carry
    // the set through.
    const bool committed = k > 3;
    EXPECT_EQ(after, committed ? set.newSet() : set.oldSet()) << "killed before " << steps[k];
  }
}

// A write that comes after a set a crash cut short: what it wrote (a name
// without contents: what it removed) stays, whatever step the set was cut
// at; the rest is the old set or, once its journal was whole, the new one.
struct LaterWrite {
  const char* name;
  std::function<int(const ProgramSet&)> write;
  std::map<std::string, std::optional<std::string>> wrote;
};

// Runs each later write after a kill at each of the eight steps, every time in a new folder, so
// three writes make 24 runs.
void expectLaterWritesWin(const std::vector<LaterWrite>& writes) {
  const std::vector<std::string> steps = stepsOfASave();
  for (std::size_t k = 0; k < steps.size(); ++k) {
    for (const LaterWrite& w : writes) {
      ProgramSet set;
      // The paths are in lower case here, while save() asks in other cases. The steps still match,
      // because their names carry the spelling found on disk.
      ASSERT_TRUE(suite::testing::killSetAt(steps[k],
                                            {{set.dir / "1k4.ncp", "new program"},
                                             {set.dir / "1k4.fhr", "new definitions"},
                                             {set.dir / "d_1k4.txf", "new texts"}},
                                            {set.dir / "1k4.cod"}))
          << steps[k];
      ASSERT_EQ(w.write(set), 0) << w.name << " after a kill before " << steps[k];
      auto expected = k > 3 ? set.newSet() : set.oldSet();
      // Lays the later write over the outcome of the set. After a kill before "remove 1k4.cod", a
      // write of 1k4.cod must give the new set plus that file: the removal still pending may not
      // take it away.
      for (const auto& [name, bytes] : w.wrote) {
        if (bytes)
          expected[name] = *bytes;
        else
          expected.erase(name);
      }
      // The killed process's temporary files may wait for the next write;
      // its journal must not.
      auto after = contents(set.dir.path());
      std::erase_if(after,
                    [](const auto& e) { return fs::isTempName(e.first) && e.first.ends_with(".~tmp"); });
      EXPECT_EQ(after, expected) << w.name << " after a kill before " << steps[k];
    }
  }
}

TEST(WriteSet, ASingleWriteAfterAnInterruptedSetIsWhatRemains) {
  // Makes a writer that hands all its bytes to the sink in one call and passes the sink's result
  // on. It holds only a view, so the text must outlive it, as a string literal does.
  const auto streamed = [](std::string_view bytes) {
    return [bytes](const fs::ByteSink& sink) { return sink(bytes); };
  };
  expectLaterWritesWin({
      {"a write of the file the set removes",
       [](const ProgramSet& s) { return fs::writeAtomic(s.dir / "1k4.cod", "newest code"); },
       {{"1k4.cod", "newest code"}}},
      {"a write of a file the set replaces, in another case",
       [](const ProgramSet& s) { return fs::writeAtomic(s.dir / "1K4.FHR", "newest definitions"); },
       {{"1k4.fhr", "newest definitions"}}},
      {"a streamed write",
       [&](const ProgramSet& s) {
         return fs::writeAtomicStreamed({{s.dir / "1k4.ncp", streamed("newest program")}});
       },
       {{"1k4.ncp", "newest program"}}},
  });
}

TEST(WriteSet, ALaterSetOrRemovalAfterAnInterruptedSetIsWhatRemains) {
  expectLaterWritesWin({
      {"a new set",
       [](const ProgramSet& s) {
         // The interrupted set would delete 1k4.cod, which this one writes. Finishing the old set
         // after the new one would lose the file.
         return fs::writeAtomicAll(
             {{s.dir / "1k4.ncp", "newest program"}, {s.dir / "1k4.cod", "newest code"}});
       },
       {{"1k4.ncp", "newest program"}, {"1k4.cod", "newest code"}}},
      {"a new set that removes a file the set replaces",
       [](const ProgramSet& s) {
         // After a kill at k = 5 this leaves 1k4.ncp new, 1k4.fhr newest and the other two gone.
         // At k = 2, 1k4.ncp and 1k4.cod keep their old contents.
         return fs::writeAtomicAll({{s.dir / "1k4.fhr", "newest definitions"}}, nullptr,
                                   {s.dir / "d_1k4.txf"});
       },
       {{"1k4.fhr", "newest definitions"}, {"d_1k4.txf", std::nullopt}}},
      {"a removal of a file the set replaces",
       [](const ProgramSet& s) { return fs::removeFile(s.dir / "d_1k4.txf"); },
       {{"d_1k4.txf", std::nullopt}}},
  });
}

TEST(WriteSet, AFailingStepIsReportedAndNeverLeavesAMixedSet) {
  const std::vector<std::string> steps = stepsOfASave();
  for (std::size_t k = 0; k < steps.size(); ++k) {
    ProgramSet set;
    // Here the step fails with an error code but the process lives on, so the write has to clean
    // up after itself.
    fs::setWriteStepHook([&steps, k](const std::string&, const std::string& step) {
      return step == steps[k] ? fs::kDiskFull : 0;
    });
    // 99 is no index of the three files, so a value left untouched would show.
    std::size_t failed = 99;
    const int result = fs::writeAtomicAll({{set.dir / "1k4.ncp", "new program"},
                                           {set.dir / "1k4.fhr", "new definitions"},
                                           {set.dir / "d_1k4.txf", "new texts"}},
                                          &failed, {set.dir / "1k4.cod"});
    fs::setWriteStepHook(nullptr);
    EXPECT_EQ(result, fs::kDiskFull) << steps[k];
    // Only a failing temporary file is reported by its index: k = 1 gives 1. From the journal on
    // the index is 0, even at k = 5, where the second file's rename fails.
    EXPECT_EQ(failed, k < 3 ? k : 0u) << steps[k];
    const bool committed = k > 3;
    if (!committed) {
      // Unlike after a kill, no later write is needed: the temporary files must already be gone
      // when the call returns.
      EXPECT_EQ(contents(set.dir.path()), set.oldSet()) << "failed at " << steps[k];
      continue;
    }
    // Committed: what failed is done the next time the folder is written.
    EXPECT_EQ(fs::completeInterruptedWrites(set.dir.path()), 0);
    EXPECT_EQ(contents(set.dir.path()), set.newSet()) << "failed at " << steps[k];
  }
}

TEST(WriteSet, RefusalsComeBeforeAnythingIsWritten) {
  ProgramSet set;
  std::size_t failed = 99;
  ASSERT_EQ(fs::setReadOnly(set.dir / "1k4.cod", true), 0);
  EXPECT_EQ(set.save(), fs::kAccessDenied) << "a write-protected file to remove";
  EXPECT_EQ(contents(set.dir.path()), set.oldSet());
  // Lifted again so that the next refusal can only come from 1k4.fhr.
  ASSERT_EQ(fs::setReadOnly(set.dir / "1k4.cod", false), 0);

  ASSERT_EQ(fs::setReadOnly(set.dir / "1k4.fhr", true), 0);
  EXPECT_EQ(fs::writeAtomicAll({{set.dir / "1k4.ncp", "new"}, {set.dir / "1k4.fhr", "new"}}, &failed),
            fs::kAccessDenied);
  // The second file is the one refused. The first could have been written, yet it keeps its old
  // contents as well.
  EXPECT_EQ(failed, 1u);
  EXPECT_EQ(contents(set.dir.path()), set.oldSet());
}

TEST(WriteSet, ManyNewFilesKeepTheNamesTheyAreGivenOrFind) {
  TempFolder dir("write-set-many");
  dir.put("Keep.TXT", "old");
  std::vector<std::string> names, bodies;
  for (int i = 0; i < 500; ++i) names.push_back(dir / ("entry" + std::to_string(i) + ".txt"));
  // Asks for the existing Keep.TXT in another case, so 501 paths go in and 501 names must come
  // out, not 502.
  names.push_back(dir / "keep.txt");
  for (const std::string& n : names) bodies.push_back("body of " + n);
  std::vector<fs::FileContent> files;
  // The third value is the modification time the file is to get, read back at the end.
  for (std::size_t i = 0; i < names.size(); ++i) files.push_back({names[i], bodies[i], 1000000000});
  ASSERT_EQ(fs::writeAtomicAll(files), 0);
  const auto after = contents(dir.path());
  EXPECT_EQ(after.size(), 501u) << "no second name in another case, nothing left over";
  // The "/" binds tighter than the "+", so this is the text followed by the full path. The body
  // holds the name as asked, keep.txt, while the file keeps its own spelling.
  EXPECT_EQ(after.at("Keep.TXT"), "body of " + dir / "keep.txt");
  EXPECT_EQ(after.at("entry499.txt"), "body of " + dir / "entry499.txt");
  EXPECT_EQ(fs::modificationTime(dir / "entry7.txt"), 1000000000);
}
