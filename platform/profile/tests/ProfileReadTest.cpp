/*
 * Checks the reading half of the profile functions against one fixture INI: single values,
 * integers, name lists and whole sections. The expected values mirror the fixture's content, so a
 * change to that file has to be matched here. The last two tests work on ProfileDocument directly,
 * where parse() takes bytes and serialize(), section() and sameSection() answer from the parsed
 * lines. Nothing here writes to a file.
 */
#include "platform/profile/Profile.h"

#include <gtest/gtest.h>

#include "platform/fs/Fs.h"
#include "platform/profile/ProfileDocument.h"

namespace profile = platform::profile;

namespace {

const std::string kFixture = SUITE_TEST_DATA_DIR "/windows_crlf_cp1252.ini";

// Repeats A to Z for n characters, so alphabet(28) ends in "AB". The fixture's Lang value follows
// the same pattern, which lets a cut at any length be compared exactly.
std::string alphabet(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
  return s;
}

}  // namespace

TEST(ProfileRead, GetStringFollowsThePrivateProfileRules) {
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    // Counts the terminating NUL, so at most buf - 1 bytes come back: 124 gives 123 characters of
    // Lang, and 1 gives an empty string.
    std::size_t buf;
    std::string expected;
  };
  // Some literals are split after a \x escape because a hex escape takes in every hex digit that
  // follows: written in one piece, "\xFCd" would be read as a single, too large character.
  const Case cases[] = {
      {"projekt", "PROJEKTNAME", "leer", 124,
       "Anlage S\xFC"
       "d"},  // any case, trimmed, bytes kept
      {"Projekt", "VersionsNr.COM-SW PC", "leer", 124, "5.22"},
      {"Projekt", "Fehlt", "leer", 124, "leer"},  // sentinels come back as given
      {"Projekt", "Fehlt", "Leer", 256, "Leer"},
      {"Projekt", "Fehlt", "GetProfileLeer", 257, "GetProfileLeer"},
      {"Projekt", "Fehlt", "GetProfileLeer", 10, "GetProfil"},  // the default is cut as well
      {"Projekt", "Fehlt", "abc  ", 256, "abc"},                // trailing blanks of a default go
      {"Fehlt", "Name", "leer", 124, "leer"},
      {"Projekt", "Leerwert", "leer", 124, ""},  // present but empty is no default
      {"Projekt", "NurName", "leer", 124, ""},
      {"Projekt", "Gleich", "leer", 124, "a=b"},        // text after the first '='
      {"Projekt", "Zitat", "leer", 124, "  quoted  "},  // a pair of quotes is dropped
      {"Projekt", "Einfach", "leer", 124, "x"},
      {"Projekt", "Halb", "leer", 124, "\"open"},
      {"Projekt", "Lang", "leer", 124, alphabet(123)},  // buffer sizes of the callers
      {"Projekt", "Lang", "leer", 256, alphabet(255)},
      {"Projekt", "Lang", "leer", 20, alphabet(19)},
      {"Projekt", "Lang", "leer", 10, alphabet(9)},
      {"Projekt", "Lang", "leer", 1, ""},
      {"Projekt", "Lang", "leer", 512, alphabet(300)},
      {"STEUERUNG1", "Adressliste", "leer", 124, "1 2 3"},
      {"Steuerung1", "Name", "leer", 124, "leer"},  // the first section of a name wins
      {"Steuerung1", "Nur2", "leer", 124, "leer"},
      {"steuerung1", "Sonder", "leer", 124, "\x80\x8A\x9F \xE4\xF6\xFC\xDF"},
      {"steuerung1", "0067 00000012", "GetProfileLeer", 512, "NAK 0x12"},
      {"spaced", "KEY WITH BLANK", "leer", 124, "v"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(profile::getString(kFixture, c.section, c.key, c.def, c.buf), c.expected)
        << "[" << c.section << "] " << c.key << " buf " << c.buf;
  }
  // A file that cannot be opened behaves like a missing key: the default comes back and no error
  // is raised.
  EXPECT_EQ(profile::getString("/nonexistent/x.ini", "a", "b", "GetProfileLeer", 257), "GetProfileLeer");
}

TEST(ProfileRead, GetIntReadsLeadingDecimalDigits) {
  struct Case {
    const char* key;
    int def;
    int expected;
  };
  // Text without leading digits reads as 0 even though the default is 7 (Projektname), while an
  // empty value and a missing key both give the default.
  const Case cases[] = {
      {"Steuerungsanzahl", -1, 2}, {"Zahl", -1, 12}, {"Hex", -1, 0},        {"Minus", 0, -5},
      {"Leerwert", 7, 7},          {"Fehlt", 7, 7},  {"Projektname", 7, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(profile::getInt(kFixture, "PROJEKT", c.key, c.def), c.expected) << c.key;
}

TEST(ProfileRead, NamesAndWholeSections) {
  using Names = std::vector<std::string>;
  // Names that differ only in letter case are listed separately here, although a lookup treats
  // them as one and stops at the first.
  EXPECT_EQ(profile::sectionNames(kFixture), (Names{"Projekt", "steuerung1", "Steuerung1", "Spaced"}));
  EXPECT_EQ(profile::keys(kFixture, "STEUERUNG1"), (Names{"Name", "AdressListe", "Sonder", "0067 00000012"}));
  EXPECT_TRUE(profile::keys(kFixture, "Fehlt").empty());
  EXPECT_TRUE(profile::hasSection(kFixture, "SPACED"));
  EXPECT_FALSE(profile::hasSection(kFixture, "Information"));

  const std::vector<profile::Entry> expected = {{"key with blank", "v"}};
  EXPECT_EQ(profile::section(kFixture, "spaced"), expected);
  const auto projekt = profile::section(kFixture, "Projekt");
  // Must stop the test on a mismatch, since the checks below index into the vector.
  ASSERT_EQ(projekt.size(), 13u);
  EXPECT_EQ(projekt[5], (profile::Entry{"Zitat", "\"  quoted  \""})) << "whole-section reads keep quotes";
  EXPECT_EQ(projekt[8], (profile::Entry{"NurName", ""}));
}

TEST(ProfileRead, UnchangedDocumentSerializesByteForByte) {
  std::string bytes;
  ASSERT_EQ(platform::fs::readFile(kFixture, bytes), 0);
  // Holds only if parsing keeps comments, blank lines and spacing as they stand, not just the keys
  // and values.
  EXPECT_EQ(profile::ProfileDocument::parse(bytes).serialize(), bytes);

  // LF-only and a last line without line end come out as CR LF.
  const auto doc = profile::ProfileDocument::parse("; Kommentar \xE4\n[a]\nk=v");
  EXPECT_EQ(doc.serialize(), "; Kommentar \xE4\r\n[a]\r\nk=v\r\n");
  EXPECT_EQ(profile::ProfileDocument::parse("").serialize(), "");
}

// The comparison that lets a merge skip unchanged sections agrees with
// comparing the copies section() gives.
TEST(ProfileRead, SameSectionAgreesWithComparingTheCopies) {
  // Sections a and B hold the same entries although a has a comment line and blanks around "j = w
  // ". The second [a] must not count, c is only the beginning of a, and f differs in its last
  // value alone.
  const auto doc = profile::ProfileDocument::parse(
      "[a]\nk=v\n; note\nj = w \n[B]\nk=v\nj=w\n[c]\nk=v\n[d]\n[e]\nK=v\nj=w\n[f]\nk=v\nj=x\n[a]\nz=1\n");
  struct Case {
    const char* first;
    const char* second;
  } cases[] = {{"a", "b"}, {"a", "c"},       {"a", "e"}, {"a", "f"},
               {"c", "a"}, {"d", "missing"}, {"d", "c"}, {"A", "a"}};
  for (const Case& c : cases) {
    // Both sides come from the code under test, so the two fixed expectations after the loop are
    // needed to catch an error that they share. The pair d and missing shows that an empty section
    // equals an absent one.
    EXPECT_EQ(doc.sameSection(c.first, doc, c.second), doc.section(c.first) == doc.section(c.second))
        << c.first << " " << c.second;
  }
  EXPECT_TRUE(doc.sameSection("a", doc, "B"));
  EXPECT_FALSE(doc.sameSection("a", doc, "e")) << "keys compare with their letter case";
}
