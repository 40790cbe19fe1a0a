/*
 * Runs the comparison made at connect on made-up slots, so neither a link nor a code file is
 * needed. The helper compare wraps a map as the ident lookup and a small rule as the stamp check,
 * and hands both to compareAtConnect with the slots. A slot's entry is found under its stamp key,
 * n1 for slot 1. The tests check the key and stamp helpers first, then the outcome and the flag
 * per slot for one cause at a time, and last which cause wins when several meet.
 */
#include "nc/core/NcConnectComparison.h"

#include <gtest/gtest.h>

#include <map>

namespace nc {
namespace {

constexpr char kCodeStamp[] = "2024-03-01/12:30:05";

ConnectComparison compare(const std::vector<SlotState>& slots,
                          const std::map<std::string, std::string>& ident) {
  // A missing key gives nullopt, which is not the same as an entry "*": the first makes the
  // comparison incomplete, the second counts as having no stamp to compare.
  const auto lookup = [&ident](const std::string& key) -> std::optional<std::string> {
    const auto it = ident.find(key);
    return it == ident.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  // Stands in for reading the code file: 0 for the equal stamp, 1 for another one, -2 for a file
  // whose stamp cannot be read.
  const auto stamps = [](const std::string& code, const std::string& stamp) {
    return code == "unreadable.cod" ? -2 : stamp == kCodeStamp ? 0 : 1;
  };
  return compareAtConnect(slots, lookup, stamps);
}

// A slot with nothing to object to: no unsaved editor, code newer than its source (1), source
// present. The tests change one field at a time from here.
SlotState compiled(const std::string& title = "Achse1") { return {true, title, "1k4.cod", false, 1, true}; }

TEST(ConnectComparison, KeysStampsAndArchiveFlags) {
  EXPECT_EQ(stampKey(0), "n0");
  // The stamp key has a single character for the slot, counted on from '0', so slot 10 gives ':',
  // the character after '9'. The archive key writes the number in decimal.
  EXPECT_EQ(stampKey(10), "n:");
  EXPECT_EQ(archiveKey(10), "z10");
  EXPECT_EQ(stampText("20240301123005"), kCodeStamp);
  EXPECT_FALSE(stampText("2024030112300"));   // 13 digits
  EXPECT_FALSE(stampText("2024030112300x"));  // a letter
  // Two characters are needed and further ones are ignored. A shorter text gives -1 for both
  // flags, even though its first flag could be read.
  EXPECT_EQ(archiveFlags("11"), std::make_pair(1, 1));
  EXPECT_EQ(archiveFlags("10x"), std::make_pair(1, 0));
  EXPECT_EQ(archiveFlags("1"), std::make_pair(-1, -1));
}

TEST(ConnectComparison, OutcomesPerSlot) {
  SlotState unsaved = compiled("Achse2");
  unsaved.editorNeedsSave = true;
  SlotState older = compiled("Achse3");
  older.codeAgainstSource = -1;
  // Keeps the -1 of older. With no source left there is nothing to compile, so the age is
  // disregarded and the stamps decide.
  SlotState sourceGone = older;
  sourceGone.sourceExists = false;
  SlotState unreadable = compiled();
  unreadable.codePath = "unreadable.cod";
  // synchronised has one entry per slot, and a slot without an active program counts as 1. A stamp
  // of 13 digits is treated like a missing one.
  const struct {
    const char* name;
    std::vector<SlotState> slots;
    std::map<std::string, std::string> ident;
    ConnectOutcome outcome;
    std::vector<int> synchronised;
  } cases[] = {
      {"no active program", {SlotState{}, SlotState{}}, {}, ConnectOutcome::kOnline, {1, 1}},
      {"equal stamp", {SlotState{}, compiled()}, {{"n1", "20240301123005"}}, ConnectOutcome::kOnline, {1, 1}},
      {"no stamp to compare", {SlotState{}, compiled()}, {{"n1", "*"}}, ConnectOutcome::kOnline, {1, 1}},
      {"other stamp",
       {SlotState{}, compiled()},
       {{"n1", "20240301123006"}},
       ConnectOutcome::kDifferent,
       {1, 0}},
      {"unreadable code stamp",
       {SlotState{}, unreadable},
       {{"n1", "20240301123005"}},
       ConnectOutcome::kDifferent,
       {1, 0}},
      {"stamp missing", {SlotState{}, compiled()}, {}, ConnectOutcome::kIncomplete, {1, 0}},
      {"stamp of 13 digits",
       {SlotState{}, compiled()},
       {{"n1", "2024030112300"}},
       ConnectOutcome::kIncomplete,
       {1, 0}},
      {"unsaved editor",
       {SlotState{}, compiled(), unsaved},
       {{"n1", "*"}, {"n2", "*"}},
       ConnectOutcome::kUncompiled,
       {1, 1, 0}},
      {"code older than source", {SlotState{}, older}, {{"n1", "*"}}, ConnectOutcome::kUncompiled, {1, 0}},
      {"source gone, code compared",
       {SlotState{}, sourceGone},
       {{"n1", "20240301123006"}},
       ConnectOutcome::kDifferent,
       {1, 0}},
  };
  for (const auto& c : cases) {
    const ConnectComparison r = compare(c.slots, c.ident);
    EXPECT_EQ(r.outcome, c.outcome) << c.name;
    EXPECT_EQ(r.synchronised, c.synchronised) << c.name;
  }
  // Every program to compile is listed, and the list wins over differences.
  const ConnectComparison r = compare({SlotState{}, compiled(), unsaved, older},
                                      {{"n1", "20240301123006"}, {"n2", "*"}, {"n3", "*"}});
  // Slot 1 differs by one second, which alone would give kDifferent, but two other slots need a
  // compile first.
  EXPECT_EQ(r.outcome, ConnectOutcome::kUncompiled);
  // Titles follow in slot order, each behind a line break and a dash. Achse1 is missing because
  // its code is up to date and only its stamp differs.
  EXPECT_EQ(r.uncompiledList, "\n- Achse2\n- Achse3");
}

}  // namespace
}  // namespace nc
