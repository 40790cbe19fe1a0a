// The command line, one option per argument.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarvini/core/InitCommandLine.h"

namespace tarvini {
namespace {

TEST(CommandLineTest, OptionsPerArgument) {
  struct Case {
    std::vector<std::string> args;
    char language;
    bool hidden;
    std::string project;
    int controller;
    StartRun run;
    bool noQuestions;
  } cases[] = {
      {{"/s:e", "/p:\"/pj/Presse._PR\"", "/n:1", "/f:i"},
       'e',
       false,
       "/pj/Presse._PR",
       1,
       StartRun::Initialisation,
       false},
      // "/s:" with nothing after it: the dialog asks.
      {{"/p:/pj/a._pr", "/s:"}, '\0', false, "/pj/a._pr", 0, StartRun::None, false},
      // An unclosed quote: the rest is the path, blanks included.
      {{"/p:\"/pj/my project/a._pr"}, '\0', false, "/pj/my project/a._pr", 0, StartRun::None, false},
      {{"/w:1", "/p:/a/b._pr", "/f:x"}, '\0', false, "/a/b._pr", 0, StartRun::None, false},
      {{"/w:0", "/p:/a/b._pr", "/f:f", "/j"}, '\0', true, "/a/b._pr", 0, StartRun::FirmwareCheck, true},
      // The first occurrence counts.
      {{"/s:i", "/s:d", "/p:/a/b._pr", "/n:3", "/n:1"}, 'i', false, "/a/b._pr", 3, StartRun::None, false},
      // Without "/p:" the controller, the run and "/j" are not taken.
      {{"/n:1", "/f:i", "/j", "/p:"}, '\0', false, "", 0, StartRun::None, false},
      // An option inside a path is part of the path, not an option.
      {{"/p:\"/pj/x /f:i/a._pr\""}, '\0', false, "/pj/x /f:i/a._pr", 0, StartRun::None, false},
  };
  for (const auto& c : cases) {
    const InitCommandLine l = ParseInitCommandLine(c.args);
    const std::string at = c.args.front();
    EXPECT_EQ(l.language, c.language) << at;
    EXPECT_EQ(l.hidden, c.hidden) << at;
    EXPECT_EQ(l.hasProject, !c.project.empty()) << at;
    EXPECT_EQ(l.projectFile, c.project) << at;
    EXPECT_EQ(l.controller, c.controller) << at;
    EXPECT_EQ(l.run, c.run) << at;
    EXPECT_EQ(l.noQuestions, c.noQuestions) << at;
  }
  EXPECT_EQ(LanguagePrefix('e'), "e_");
}

}  // namespace
}  // namespace tarvini
