// The firmware check: its command line, its answers and the program that
// ends without one.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/testing/TempFolder.h"
#include "tarvini/core/CFirmwareCheck.h"
#include "tarvini/core/tests/FakeRunPorts.h"

namespace tarvini {
namespace {

// Stands in for the terminal program: it records the arguments and returns the error the test set.
// Arguments that are still empty show that Start was not called.
class FakeTerminal : public TerminalStarter {
 public:
  unsigned long Handle() const override { return 0x2f; }
  int Start(const std::vector<std::string>& a) override {
    arguments = a;
    return error;
  }
  std::vector<std::string> arguments;
  int error = 0;
};

// Holds what a check works on, so that boxes, calls and controller data can be examined after Run,
// whose check object is gone by then. The folder has a script for version 5_22a alone; another
// swVersion makes the script missing.
struct CheckFixture {
  CheckFixture() {
    t.put("Presse/k4_v5_22a.script", "MK ver\r\n");
    c.adresse = "5";
    c.comPort = "2";
    c.swVersion = "5_22a";
  }
  // Starts the check, hands the posts back, then gives the answer (or the
  // program's end) and hands the posts back again.
  void Run(const std::optional<std::string>& answer) {
    CFirmwareCheck check(host, link, terminal, c, t.path() + "/Presse/", "d_");
    started = check.Start(false);
    Pump(check);
    // No value stands for a program that ends without answering.
    if (answer)
      check.OnAnswer(*answer);
    else
      check.OnTerminalEnded();
    // For a case without an answer this is a second end in a row, which must change nothing.
    check.OnTerminalEnded();  // the program ends after its answer too
    Pump(check);
    EXPECT_FALSE(check.Running());
  }
  // Handling a message may post further ones, so the entry is copied and removed first and the
  // loop goes on until the queue is empty.
  void Pump(CFirmwareCheck& check) {
    while (!host.posts.empty()) {
      const testing::Posted p = host.posts.front();
      host.posts.pop_front();
      check.OnMessage(p.message, p.code, p.value);
    }
  }
  suite::testing::TempFolder t{"tarvini-fwcheck"};
  testing::FakeHost host;
  testing::FakeLink link{host};
  FakeTerminal terminal;
  InitSteuerungsDaten c;
  bool started = false;
};

// Only a plain "0" passes without a box. "258" is a number, so its error text from the link,
// "E258/0", is added to the message. "0 KVXTTY" starts with 0 but is not a number alone and fails
// without such a text, just like no answer.
TEST(FirmwareCheckTest, AnswersEndTheCheck) {
  const struct {
    std::optional<std::string> answer;
    std::vector<std::string> boxes;  // after the question and the station's
  } cases[] = {
      {"0", {}},
      {"258", {"<16059>\n\nE258/0", "<16068>"}},
      {"0 KVXTTY", {"<16059>", "<16068>"}},
      {"S00600004844521B", {"<16059>", "<16068>"}},
      {std::nullopt, {"<16059>", "<16068>"}},  // the program ended without an answer
  };
  for (const auto& c : cases) {
    CheckFixture f;
    f.link.identification = "@a5@i5_22a";
    f.Run(c.answer);
    const std::string name = c.answer.value_or("(none)");
    EXPECT_TRUE(f.started) << name;
    // Drops the opening question. The identification "@a5" matches the address "5", so no box
    // about another station comes between.
    const std::vector<std::string> boxes(f.host.boxes.begin() + 1, f.host.boxes.end());
    EXPECT_EQ(boxes, c.boxes) << name;
    EXPECT_EQ(f.link.calls, (std::vector<std::string>{"connect", "PK@0", "disconnect", "disconnect"}))
        << name;
    // One close, although the end is reported after the answer as well.
    EXPECT_EQ(f.host.closed, 1) << name;
    EXPECT_EQ(f.c.adresse, "5") << name;
  }
}

TEST(FirmwareCheckTest, StartsTheTerminalWithTheVersionScriptAtStation0) {
  CheckFixture f;
  f.link.results["PK@0"] = 11;  // no answer at station 0: not reported, the script still runs
  f.Run("0");
  // The handle 0x2f appears as hexadecimal digits without a prefix. The address argument is 0
  // although the controller data says "5".
  const std::vector<std::string> expected = {
      "/COM2",        "/language:d_", "/file:" + f.t.path() + "/Presse/k4_v5_22a.script",
      "/script",      "/window:hide", "/handle:2f",
      "/kvxadresse:0"};
  EXPECT_EQ(f.terminal.arguments, expected);
  EXPECT_EQ(f.host.boxes.size(), 1u);  // the question only
}

// Run still passes the answer "0" after the abort, and it must not add a box or turn the result
// into a success.
TEST(FirmwareCheckTest, MissingScriptOrProgramAbortsBeforeAnyAnswer) {
  CheckFixture missing;
  missing.c.swVersion = "5_10";
  missing.link.identification = "@a5";
  missing.Run("0");
  const std::string path = missing.t.path() + "/Presse/k4_v5_10.script";
  EXPECT_EQ(missing.host.boxes.back(), "<16067>");
  // The path fills the first of three placeholders, hence the two blanks before the bracket.
  EXPECT_EQ(missing.host.boxes[1], "<16059>\n\n<16060 " + path + "  >");
  EXPECT_TRUE(missing.terminal.arguments.empty());

  CheckFixture notStarted;
  notStarted.link.identification = "@a5";
  // The start error shows up as the number in text 16042.
  notStarted.terminal.error = 2;
  notStarted.Run("0");
  EXPECT_EQ(notStarted.host.boxes,
            (std::vector<std::string>{"?<16015><16039><16040><16041>", "<16042 2  >", "<16067>"}));
}

// The controller reports station 7 where the data says 5, and the box names both. Cancelling it
// has to leave the stored address at "5".
TEST(FirmwareCheckTest, OtherStationCancelledEndsWithoutTheTerminal) {
  CheckFixture f;
  f.link.identification = "@a7";
  f.host.answerOk = false;
  f.Run("0");
  EXPECT_EQ(f.host.boxes.back(), "<16067>");
  EXPECT_EQ(f.host.boxes[1], "?<16001><16039><16004>5<16005>7<16010>");
  EXPECT_TRUE(f.terminal.arguments.empty());
  EXPECT_EQ(f.c.adresse, "5");
}

}  // namespace
}  // namespace tarvini
