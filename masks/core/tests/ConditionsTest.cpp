// Condition evaluation and the step runner of control events.

#include <gtest/gtest.h>

#include <map>

#include "masks/core/MaskEvents.h"
#include "masks/core/tests/MaskTestSupport.h"

namespace masks::testing {
namespace {

// Checks how condition lists are evaluated, how the steps of control events run, and how action
// names are bound to handlers. Hand-built terms are evaluated against a map of parameter values
// that also records which parameters were asked for. The step tests use the same map for their
// conditions and log a tag from each handler, so the log shows the path taken. Steps refer to each
// other by numbers counted from 1; 0 goes to the following step and -1 ends the event.
BedingungsEintrag term(int param, char op, double v, char link) {
  BedingungsEintrag t;
  t.param = param;
  t.panel = 0;
  t.value.SetDouble(v);
  t.op = op;
  t.link = link;
  return t;
}

struct Values {
  std::map<int, CVariant> values;
  std::vector<int> asked;
  // The returned function holds a pointer to this object, which must outlive it. The request is
  // recorded before the search, so unknown parameters show up in asked too. The second argument is
  // ignored.
  ValueLookup lookup() {
    return [this](int param, int, CVariant& out) {
      asked.push_back(param);
      const auto it = values.find(param);
      if (it == values.end()) return false;
      out = it->second;
      return true;
    };
  }
};

TEST(ConditionsTest, ListsAreOrsOfAndGroups) {
  // a & b | c ;  with a, b, c testing parameters 1, 2, 3 for 1.
  const std::vector<BedingungsEintrag> list = {term(1, '=', 1, '&'), term(2, '=', 1, '|'),
                                               term(3, '=', 1, ';')};
  // Skipping works between groups, not inside one: with a = 0 the first group is already lost, yet
  // b is still asked, as the expected {1, 2, 3} of the second case shows.
  struct Case {
    int a, b, c;
    bool holds;
    std::vector<int> asked;
  } const cases[] = {
      {1, 1, 0, true, {1, 2}},  // the first group holds: c is not evaluated
      {0, 1, 1, true, {1, 2, 3}},
      {0, 0, 0, false, {1, 2, 3}},
      {1, 0, 0, false, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    // A fresh object per case, so that asked starts empty.
    Values v;
    v.values = {{1, CVariant::number(c.a)}, {2, CVariant::number(c.b)}, {3, CVariant::number(c.c)}};
    EXPECT_EQ(EvaluateConditions(list, v.lookup()), c.holds) << c.a << c.b << c.c;
    EXPECT_EQ(v.asked, c.asked) << c.a << c.b << c.c;
  }
}

TEST(ConditionsTest, TermsCompareAsValuesDo) {
  // The bit test needs a common bit: 6 & 3 is 2 and holds, 4 & 3 is 0 and does not. The value -1
  // would share bits in two's complement but is refused for being negative. In the last case 3 = 3
  // holds, yet the link '&' leaves the group unclosed.
  struct Case {
    const char* name;
    CVariant current;
    BedingungsEintrag t;
    bool holds;
  } const cases[] = {
      {"bit shared", CVariant::number(6), term(1, '&', 3, ';'), true},
      {"no bit shared", CVariant::number(4), term(1, '&', 3, ';'), false},
      {"negative current", CVariant::number(-1), term(1, '&', 3, ';'), false},
      {"greater", CVariant::number(6), term(1, '>', 3, ';'), true},
      {"less", CVariant::number(6), term(1, '<', 3, ';'), false},
      {"not equal", CVariant::number(6), term(1, '!', 3, ';'), true},
      {"string against number", CVariant::text("3"), term(1, '=', 3, ';'), false},
      {"open group never counts", CVariant::number(3), term(1, '=', 3, '&'), false},
  };
  for (const Case& c : cases) {
    Values v;
    v.values[1] = c.current;
    EXPECT_EQ(EvaluateConditions({c.t}, v.lookup()), c.holds) << c.name;
  }
  Values none;
  // The term asks for 0 on purpose: if a missing value were taken as 0, the condition would hold.
  EXPECT_FALSE(EvaluateConditions({term(9, '=', 0, ';')}, none.lookup())) << "unknown value";
}

class StepTest : public ::testing::Test {
 protected:
  // A step that logs its tag and continues with next.
  AktionsEintrag step(int tag, int next, int elseTag = -1, std::vector<BedingungsEintrag> cond = {}) {
    // Both parts get the same next, so a test that wants the else-part to go elsewhere must
    // overwrite it. With no conditions the then-part runs.
    AktionsEintrag a;
    a.then = {logger(tag), "LeerFunktion", next, tag, 0, 0};
    a.otherwise = {logger(elseTag), "LeerFunktion", next, elseTag, 0, 0};
    a.conditions = std::move(cond);
    return a;
  }
  // The tag is copied, but reject is read when the handler runs, so a test may set it at any time
  // before the run.
  AktionsHandler logger(int tag) {
    return [this, tag](CMDvw*, ControlEintrag&, int, int, double) {
      log.push_back(tag);
      return tag == reject ? 1 : 0;
    };
  }
  EventRun run(std::uint32_t code, bool check = false) {
    return RunEvents(nullptr, control, code, values.lookup(), check);
  }

  ControlEintrag control;
  Values values;
  std::vector<int> log;
  // Matches no tag in use, not even the default else tag -1, so nothing is rejected unless a test
  // asks for it.
  int reject = -100;
};

TEST_F(StepTest, NextStepsContinueEndAndJump) {
  control.events.push_back({5, {step(1, 0), step(2, 4), step(3, -1), step(4, 0)}});
  EXPECT_TRUE(run(5).handled);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 4}));  // 0 goes on, 4 jumps, the last step's 0 ends
  log.clear();
  EXPECT_FALSE(run(6).handled);
  EXPECT_TRUE(log.empty());
}

TEST_F(StepTest, ALoopEndsThroughItsConditionOrTheStepLimit) {
  // Step 3 jumps back to 1 while parameter 1 is 0; the else-part ends the event.
  values.values[1] = CVariant::number(0);
  AktionsEintrag last = step(3, 1, 9, {term(1, '=', 0, ';')});
  // The helper gave the else-part the jump to step 1 as well; without this line the loop would go
  // on after the condition failed.
  last.otherwise.next = -1;
  control.events.push_back({5, {step(1, 0), step(2, 0), last}});
  int rounds = 0;
  // Replaces the logging handler of step 1, so a round logs only 2 and 3. In the third round it
  // sets the parameter to 1, the condition of step 3 fails, and the log ends with 2, 9.
  control.events[0].actions[0].then.handler = [&](CMDvw*, ControlEintrag&, int, int, double) {
    if (++rounds == 3) values.values[1] = CVariant::number(1);
    return 0;
  };
  run(5);
  EXPECT_EQ(rounds, 3);
  EXPECT_EQ(log.back(), 9);
  // Without an end, the event stops at the step limit.
  control.events[0].actions[2].conditions.clear();
  log.clear();
  run(5);
  // Two of three steps log. Multiplying before dividing keeps this right for any limit: with 10
  // steps, three rounds log 6 and the tenth step logs nothing, and 20 / 3 is 6.
  EXPECT_EQ(log.size(), static_cast<std::size_t>(kMaxStepsPerEvent) * 2 / 3);
}

TEST_F(StepTest, EventsWithOneCodeRunInOrderAndUnboundHandlersDoNothing) {
  control.events.push_back({5, {step(1, -1)}});
  control.events.push_back({5, {step(2, -1)}});
  // An empty std::function throws when called, so the runner has to pass over it. The -1 in the
  // first event ends only that event; the later ones with the same code still run.
  control.events[1].actions[0].then.handler = nullptr;
  control.events.push_back({5, {step(3, -1)}});
  EXPECT_TRUE(run(5).handled);
  EXPECT_EQ(log, (std::vector<int>{1, 3}));
}

TEST_F(StepTest, AValueCheckStopsAtTheFirstRejection) {
  reject = 2;
  control.events.push_back({Notify::EN_MDCHECK, {step(1, 0), step(2, 0), step(3, 0)}});
  control.events.push_back({Notify::EN_MDCHECK, {step(4, 0)}});
  // The rejection by step 2 stops step 3 and also the second event with the same code.
  const EventRun r = run(Notify::EN_MDCHECK, true);
  EXPECT_TRUE(r.rejected);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  // Outside a value check, a result is not looked at.
  log.clear();
  EXPECT_FALSE(run(Notify::EN_MDCHECK).rejected);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
}

TEST(ActionTableTest, BindingFindsHandlersByName) {
  int called = 0;
  std::vector<AktionsHandler> handlers(12);
  // The position in this vector decides the name: index 4 belongs to "FensterOeffnen".
  handlers[4] = [&](CMDvw*, ControlEintrag&, int, int, double) { return ++called; };
  CFensterliste list(1, "/tmp/", nullptr, nullptr, handlers);
  EXPECT_EQ(list.GetFunktionen()[12].name, "");
  AktionsEintrag a;
  a.then.name = "FensterOeffnen";
  a.otherwise.name = "LeerFunktion";
  EXPECT_EQ(list.BindAktion(a), 0);
  ControlEintrag c;
  a.then.handler(nullptr, c, 0, 0, 0);
  EXPECT_EQ(called, 1);
  a.then.name = "Unbekannt";
  EXPECT_EQ(list.BindAktion(a), 12);
  a.otherwise.name = "";
  // The then-part still carries the unknown name, so an empty else name wins over the unknown
  // action, which alone gave 12.
  EXPECT_EQ(list.BindAktion(a), 14);
}

}  // namespace
}  // namespace masks::testing
