// Which connected controllers the project accepts: the identification
// fields against the project's record of the controller.

#include <gtest/gtest.h>

#include <string>

#include "platform/profile/Profile.h"
#include "tarvos32/ui/IdentityCheck.h"

namespace tarvos32::ui {
namespace {

// Three results are told apart: 0 for a field with a value, -2 for a letter that is present with
// nothing behind it, and -1 for a letter that is not there.
TEST(IdentityCheck, FieldsAreFoundByTheirLetterUpToTheNextAt) {
  struct Case {
    const char* text;
    char letter;
    int result;
    const char* value;
  } cases[] = {
      {"@a1@tKVX40@v5_22", 't', 0, "KVX40"},
      {"@a1@tKVX40@v5_22", 'v', 0, "5_22"},  // runs to the end
      {"@a1@t@v5_22", 't', -2, ""},          // present but empty
      {"@a1@tKVX40", 'p', -1, ""},
      {"@a1@n10x@n1y", 'n', 0, "10x"},       // the first occurrence counts
      {"@a1@Ibig@ismall", 'i', 0, "small"},  // letters are case-sensitive
      {"@a1@", 'a', 0, "1"},
      {"tKVX40", 't', -1, ""},  // no "@" before it
  };
  for (const Case& c : cases) {
    // The old content shows that a failed search clears the value instead of leaving it as it was.
    std::string value = "old";
    EXPECT_EQ(GetKennungField(c.text, c.letter, value), c.result) << c.text << " " << c.letter;
    EXPECT_EQ(value, c.value) << c.text << " " << c.letter;
  }
}

// Here the key has two characters and nothing separates it from its value: "@z011" is key z0 with
// value 11, while "@z1" is key z1 with no value and gives -2.
TEST(IdentityCheck, ItemsOfLongerKeysAsTheNcSideReadsThem) {
  const std::string text = "@tKVX40-2@n020240102030405@n1*@n:1@z011@z1";
  const struct {
    const char* key;
    int result;
    const char* value;
  } cases[] = {
      {"n0", 0, "20240102030405"},
      {"n1", 0, "*"},
      {"n:", 0, "1"},  // slot 10
      {"z0", 0, "11"},
      {"z1", -2, ""},
      {"n2", -1, ""},
  };
  for (const auto& c : cases) {
    std::string value;
    EXPECT_EQ(GetIdentItem(text, c.key, value), c.result) << c.key;
    EXPECT_EQ(value, c.value) << c.key;
  }
}

TEST(IdentityCheck, RecordAgainstIdentificationTable) {
  // The order is firmware version, main version, date identifier, type. The two records differ in
  // the first field alone: when it equals the main version, fewer fields are compared.
  const IdentityRecord record{"5_22a", "5_22", "2006030290507", "KVX40"};
  const IdentityRecord sameVersions{"5_22", "5_22", "2006030290507", "KVX40"};
  using V = IdentityVerdict;
  // The missing date is decided before the type and main version: "@a1@p@i5_22a" has neither t nor
  // v and still gives NoDateField, not Mismatch. Firmware is compared as a beginning, so 5_22a.17
  // fits the record's 5_22a but 5_22 does not. Blanks are ignored at the end of the date and count
  // at its start.
  struct Case {
    const char* name;
    const IdentityRecord& record;
    const char* text;
    bool afterReset;
    V verdict;
  } cases[] = {
      {"all fields match", record, "@a1@tKVX40@v5_22@i5_22a@p2006030290507", false, V::Accept},
      {"no date field", record, "@a1@tKVX40@v5_22@i5_22a", false, V::NoDateField},
      {"no date field after a reset", record, "@a1@tKVX40@v5_22@i5_22a", true, V::Accept},
      {"empty date field counts as none", record, "@a1@p@i5_22a", false, V::NoDateField},
      {"other date", record, "@a1@tKVX40@v5_22@i5_22a@p2006030290508", false, V::Mismatch},
      {"trailing blanks in the field", record, "@a1@tKVX40@v5_22@i5_22a@p2006030290507  ", false, V::Accept},
      {"leading blank in the field", record, "@a1@tKVX40@v5_22@i5_22a@p 2006030290507", false, V::Mismatch},
      {"longer firmware that begins with the record's", record, "@tKVX40@v5_22@i5_22a.17@p2006030290507",
       false, V::Accept},
      {"shorter firmware", record, "@tKVX40@v5_22@i5_22@p2006030290507", false, V::Mismatch},
      {"no firmware field", record, "@tKVX40@v5_22@p2006030290507", false, V::Mismatch},
      {"other main version", record, "@tKVX40@v5_23@i5_22a@p2006030290507", false, V::Mismatch},
      {"other type", record, "@tKVX40-2@v5_22@i5_22a@p2006030290507", false, V::Mismatch},
      {"no type field", record, "@v5_22@i5_22a@p2006030290507", false, V::Mismatch},
      {"equal versions: v and t are not looked at", sameVersions, "@tOTHER@v9_99@i5_22@p2006030290507", false,
       V::Accept},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JudgeIdentification(c.text, c.record, c.afterReset), c.verdict) << c.name;
  // Blanks behind the record's date identifier do not count either.
  const IdentityRecord padded{"5_22a", "5_22", "2006030290507   ", "KVX40"};
  // The padding is now on the record's side, so trimming has to be done on both values before they
  // are compared.
  EXPECT_EQ(JudgeIdentification("@tKVX40@v5_22@i5_22a@p2006030290507", padded, false), V::Accept);
}

// The sample project's CAN controller carries what the CANopen library
// reports for the simulated node, so that connecting to it is accepted.
TEST(IdentityCheck, TheSampleCanControllerAcceptsTheSimulatedNode) {
  // This is the sample in the source tree itself and not a copy, so the test must do no more than
  // read it.
  const std::string project = std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo/Demo._pr";
  const auto key = [&](const char* name) {
    return platform::profile::getString(project, "Steuerung2", name, "leer");
  };
  // This makes sure that section 2 is still the CAN controller; otherwise the verdict below would
  // be about another record.
  ASSERT_EQ(key("Kommunikation"), "PEAKUSB 0x1C 500K vintor");
  const IdentityRecord record{key("SW-VersionsNr."), key("Hauptvers"), key("Datumskennung"),
                              key("Steuerungstyp")};
  const char* node = "@tORV-L CANopen@pORVL<>PCANDONGLE@v0.01@i5_22-CO-01@a2@I19250@s20061215@n0*@n1*@n2*";
  EXPECT_EQ(JudgeIdentification(node, record, false), IdentityVerdict::Accept);
}

}  // namespace
}  // namespace tarvos32::ui
