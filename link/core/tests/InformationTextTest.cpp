// Identification lines with labels from the text file's [Information].

#include <gtest/gtest.h>

#include "link/core/InformationText.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace ctrllink {
namespace {

// Checks that an "@" piece becomes a line of label, tab and value: "@a12" gives "Adresse", tab,
// "12". A piece with nothing after the "@" is dropped, while a key without a value keeps its line.
TEST(InformationText, LabelsByKeyWithTheKeyItselfWhenMissing) {
  suite::testing::TempFolder dir("info-text");
  const std::string file = dir / "d_selvar.txt";
  // Lower-case letters carry a trailing dot here and upper-case ones do not, which keeps "a" and
  // "A" apart.
  suite::testing::writeCrLf(file, "[Information]\n@a.=Adresse\n@A=Achsen\n@v.=Firmware\n");
  struct Case {
    const char* name;
    const char* identification;
    const char* text;
  } cases[] = {
      {"label for a, key for t", "@a12@tX", "Adresse\t12\r\n@t\tX\r\n"},
      {"a and A differ", "@a1@A2", "Adresse\t1\r\nAchsen\t2\r\n"},
      {"empty identification", "", ""},
      {"empty pieces skipped, empty value kept", "@@v@", "Firmware\t\r\n"},
      {"unknown letter", "@Q5.10", "@Q\t5.10\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(InformationText(c.identification, file), c.text) << c.name;
  // Without a text file the key serves as label.
  EXPECT_EQ(InformationText("@a1", dir / "missing.txt"), "@a\t1\r\n");
}

}  // namespace
}  // namespace ctrllink
