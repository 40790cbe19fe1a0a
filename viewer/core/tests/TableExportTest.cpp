// Table export: field names, the dBase III bytes and what an independent
// reader makes of them, the delimited text table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "viewer/core/Kurven.h"
#include "viewer/core/RecordingErrors.h"
#include "viewer/core/TableExport.h"
#include "viewer/core/tests/RecordingFileTestSupport.h"

namespace viewer {
namespace {

class TableExportTest : public test::RecordingFileTest {
 protected:
  // Druck (axis 1, values 0, 1.5, 3) and a curve with a long name.
  void fill(TKurven& set) {
    set.WerteanzahlAendern(true, 3);
    set.SetZeitabstand(2.0);
    TKurve* a = set.Hinzufuegen();
    a->SetName("Druck");
    a->SetAchse(1);
    a->SetFaktor(10.0);  // not applied
    TKurve* b = set.Hinzufuegen();
    b->SetName("Temperatur Kessel");
    b->SetAchse(2);
    TKurve* c = set.Hinzufuegen();
    c->SetName("Temperatur Kessel");
    c->SetAchse(3);
    for (int i = 0; i < 3; ++i) {
      a->SetzeWert(i, 1.5 * i);
      // This curve is too small for six decimals and the next too large for a fixed notation, so
      // the formats have to deal with both. At i = 0 the product is negative zero, which shows as
      // -0 in the text table.
      b->SetzeWert(i, -1e-7 * i);
      c->SetzeWert(i, 1e30 * i);
    }
  }

  // Runs a shell command and returns what it prints. If the pipe cannot be opened the result is
  // empty, and otherwise the pointer closes the pipe on leaving.
  static std::string run(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buf[4096];
    while (pipe && fgets(buf, sizeof buf, pipe.get())) out += buf;
    return out;
  }
};

TEST_F(TableExportTest, FieldNamesAreNameAxisAndShortUniqueForDBase) {
  TKurven set;
  fill(set);
  EXPECT_EQ(TableFieldNames(set), (std::vector<std::string>{"Zeit", "Druck A:1", "Temperatur Kessel A:2",
                                                            "Temperatur Kessel A:3"}));
  // Names are cut to 10 characters, and a clash gets a number inside that limit: the second
  // "Temperatur" gives up its last letter and becomes "Temperatu1".
  EXPECT_EQ(ShortFieldNames(TableFieldNames(set), 10),
            (std::vector<std::string>{"Zeit", "Druck A:1", "Temperatur", "Temperatu1"}));
  // Names that differ only in case clash as well. "Zeit1" meets the "zeit1" just made and becomes
  // "Zeit11", and the last "zeit" finds 1 taken and gets 2.
  EXPECT_EQ(ShortFieldNames({"ZEIT", "zeit", "Zeit1", "zeit"}, 10),
            (std::vector<std::string>{"ZEIT", "zeit1", "Zeit11", "zeit2"}));
}

TEST_F(TableExportTest, KindFollowsTheExtensionInAnyCase) {
  EXPECT_EQ(TableKindFor("/a/b.dbf"), TableKind::DBase);
  EXPECT_EQ(TableKindFor("/a/b.Db"), TableKind::Paradox);
  EXPECT_EQ(TableKindFor("/a/b.txt"), TableKind::Ascii);
  // The folder's extension does not count, only the file's own.
  EXPECT_EQ(TableKindFor("/a.dbf/b"), TableKind::Ascii);
}

TEST_F(TableExportTest, DBaseHeaderAndRows) {
  TKurven set;
  fill(set);
  ExportTable(set, path("t.dbf"), 2026, 12, 17);
  const std::string bytes = test::readBytes(path("t.dbf"));
  // The header is a 32-byte block, 32 bytes for each of the four fields and one end byte, 161 in
  // all. A record is one deletion mark and four numbers of 19 characters, 77 bytes.
  const std::size_t header = 32 + 4 * 32 + 1, record = 1 + 4 * 19;
  ASSERT_EQ(bytes.size(), header + 3 * record + 1);
  // The type byte 3 is followed by the date, with the year counted from 1900: 2026 is 126 or 0x7E,
  // then 12 and 17. The record count 3 follows, low byte first. The length 8 keeps the zero bytes
  // in the string.
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x03\x7E\x0C\x11\x03\x00\x00\x00", 8));
  EXPECT_EQ(static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8, header);
  EXPECT_EQ(bytes.substr(32, 10), "Zeit" + std::string(6, '\0'));
  EXPECT_EQ(bytes[32 + 11], 'N');
  // The second record, its leading blank meaning not deleted. Each number is padded on the left to
  // 19 characters. -1e-7 rounds to -0.000000, while 1e30 is too wide for fixed decimals and is
  // written with an exponent.
  EXPECT_EQ(bytes.substr(header + record, record),
            " " + std::string(11, ' ') + "2.000000" + std::string(11, ' ') + "1.500000" +
                std::string(10, ' ') + "-0.000000" + "   1.0000000000e+30");
  EXPECT_EQ(bytes.back(), '\x1A');
}

TEST_F(TableExportTest, DBaseReadsBackWithIndependentReaders) {
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-dbfread missing";
  TKurven set;
  fill(set);
  ExportTable(set, path("t.dbf"), 2026, 12, 17);
  const std::string script =
      "import dbfread,sys\n"
      "t=dbfread.DBF(sys.argv[1])\n"
      "print(t.field_names)\n"
      "for r in t: print(list(r.values()))\n";
  // The script is passed in single quotes, so it must not contain any itself.
  EXPECT_EQ(run("/usr/bin/python3 -c '" + script + "' " + path("t.dbf")),
            "['Zeit', 'Druck A:1', 'Temperatur', 'Temperatu1']\n"
            "[0.0, 0.0, -0.0, 0.0]\n"
            "[2.0, 1.5, -0.0, 1e+30]\n"
            "[4.0, 3.0, -0.0, 2e+30]\n");
  // The checks above have already run by now; only the second reader's part is left out.
  if (std::system("command -v dbfdump >/dev/null") != 0) GTEST_SKIP() << "dbfdump (shapelib) missing";
  const std::string dump = run("dbfdump " + path("t.dbf"));
  EXPECT_NE(dump.find("Temperatu1"), std::string::npos) << dump;
  EXPECT_NE(dump.find("1.500000"), std::string::npos) << dump;
}

TEST_F(TableExportTest, ParadoxReadsBackThroughPxlib) {
#ifndef PARADOX_DUMP
  GTEST_SKIP() << "pxlib missing";
#else
  TKurven set;
  fill(set);
  set.WerteanzahlAendern(true, 297);  // 300 rows over several blocks
  // A mark in the very last row: sample 299 at 2 ms has the time 598, which the check below looks
  // for.
  set.Kurve(0)->SetzeWert(299, -7.25);
  ExportTable(set, path("t.db"), 2026, 1, 1);
  const std::string out = run(std::string(PARADOX_DUMP) + " " + path("t.db"));
  EXPECT_EQ(out.substr(0, out.find('\n')), "Zeit|Druck A:1|Temperatur Kessel A:2|Temperatur Kessel A:3");
  EXPECT_NE(out.find("\n2|1.5|-1e-07|1e+30\n"), std::string::npos) << out.substr(0, 300);
  EXPECT_NE(out.find("\n598|-7.25|0|0\n"), std::string::npos);
  // 300 records and the line of field names.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 301);
#endif
}

TEST_F(TableExportTest, AsciiTable) {
  TKurven set;
  fill(set);
  ExportTable(set, path("t.TXT"), 2026, 1, 1);
  // Druck shows 1.5 and 3 although its factor is 10, since the table holds unscaled values. Unlike
  // the dBase fields, the text keeps -1e-07 in full.
  EXPECT_EQ(test::readBytes(path("t.TXT")),
            "\"Zeit\",\"Druck A:1\",\"Temperatur Kessel A:2\",\"Temperatur Kessel A:3\"\r\n"
            "0,0,-0,0\r\n2,1.5,-1e-07,1e+30\r\n4,3,-2e-07,2e+30\r\n");
}

}  // namespace
}  // namespace viewer
