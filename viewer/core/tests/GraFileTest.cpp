// Text recording files and description files: tarvos32's hand-over layout,
// the viewer's own layout, the token grammar's errors, and conversions
// between the two formats.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "platform/text/Text.h"
#include "viewer/core/ChangeKind.h"
#include "viewer/core/GrafikUndTextfilter.h"
#include "viewer/core/Grafikfilter.h"
#include "viewer/core/Kurven.h"
#include "viewer/core/RecordingErrors.h"
#include "viewer/core/ViewerConstants.h"
#include "viewer/core/tests/RecordingFileTestSupport.h"

namespace viewer {
namespace {

using test::dataFile;
using test::readBytes;

// Adds text building and loading to the shared recording fixture, so that a test can start from a
// small valid file and change one thing in it.
class GraFileTest : public test::RecordingFileTest {
 protected:
  // One channel "A" in unit "u", values 0.5, 1.5, ... in rows separated by LF.
  static std::string oneChannel(int values, const std::string& interval = "2",
                                const std::string& post = "7.5") {
    // The name is written as A_B and read back as "A B", because a blank would end the token.
    std::string s =
        "Kennung: ZAN_WINGRAFIK\nVersionsnummer: 1\nKanalanzahl: 1\nKanallaenge: " + std::to_string(values) +
        "\nZeitabstand: " + interval + "\nPosttrigger: " + post + "\n\n  Zeit A_B\n    ms u\n";
    // The time column just counts rows and does not follow the interval given in the header. Row 3
    // is "3 3.5", and the half is exact in binary, so tests can compare values with ==.
    for (int i = 0; i < values; ++i) s += std::to_string(i) + " " + std::to_string(i) + ".5\n";
    return s +
           "Steuerungsadresse: 1\nAchsnummer: 0\nParameternummer: 3\nParameterkennung: 4\n"
           "Stellen: 8\nNachkommastellen: 2\n1.Farbkomponente: 0\n2.Farbkomponente: 0\n"
           "3.Farbkomponente: 0\n";
  }
  // Writes the text under the given name and loads it into a set that may already hold curves; in
  // that case the file is added to them. Calls with the default name overwrite the same file.
  void load(TKurven& set, const std::string& text, const std::string& name = "x.gra") {
    test::writeBytes(path(name), text);
    LoadRecording(set, path(name));
  }
};

TEST_F(GraFileTest, LoadsTheRecordersHandOverFile) {
  TKurven set;
  LoadRecording(set, dataFile("tmp_from_recorder.gra"));
  ASSERT_EQ(set.Anzahl(), 2);
  EXPECT_TRUE(set.ZeigeAdresse);
  EXPECT_EQ(set.Werteanzahl(), 4);
  EXPECT_EQ(set.Zeitabstand(), 2.0);
  // The trigger time is the recording's length less the post-trigger time: 4 values at 2 ms make 8
  // ms, less 2 ms leaves 6 ms.
  EXPECT_EQ(set.Triggerzeit(), 4 * 2.0 - 2.0);
  const TKurve& a = *set.Kurve(0);
  const TKurve& b = *set.Kurve(1);
  // Names are single-byte text, in which \xD6 is the letter Ö. They are compared as bytes, without
  // conversion to UTF-8.
  EXPECT_EQ(a.Name(), "Geschwindigkeit \xD6lpumpe");
  EXPECT_EQ(b.Name(), "Sollwert Druckregler Hauptzyli");
  EXPECT_EQ(a.Einheit(), "-");
  EXPECT_EQ(b.Einheit(), " ");
  EXPECT_EQ(a.Adresse(), 200);
  EXPECT_EQ(a.Achse(), 0);
  EXPECT_EQ(b.Achse(), 3);
  EXPECT_EQ(a.Parameter(), 4321);
  EXPECT_EQ(a.Anzeigeformat(), "EF8.2");
  EXPECT_EQ(b.Anzeigeformat(), "EF10.3");
  EXPECT_EQ(set.Kurve(1)->Rohwert(1), 1000.125);
  EXPECT_EQ(set.Kurve(0)->Rohwert(2), 0.000001);
  EXPECT_EQ(set.Kurve(0)->Farbe(), 0u);  // colours are the window's to choose
}

TEST_F(GraFileTest, WriterLayoutAndItsReadBack) {
  TKurven set;
  set.WerteanzahlAendern(true, 2);
  set.SetZeitabstand(2.0);
  // With 2 values at 2 ms this leaves a post-trigger time of 4 - 1 = 3 ms for the file. The reader
  // cuts it to a whole interval, 2 ms, so the trigger time comes back as 4 - 2 = 2 ms and not as
  // 1.
  set.SetTriggerzeit(1.0);
  // The literal is split after \xFC because the following f is a hexadecimal digit and would
  // extend the escape.
  set.SetBeschreibung(
      {"Pr\xFC"
       "fstand 3",
       "Nach dem Umbau"});
  TKurve* a = set.Hinzufuegen();
  a->SetName("Druck \xD6l");
  a->SetEinheit("bar");
  a->SetAdresse(5);
  a->SetAchse(1);
  a->SetParameter(77);
  a->SetAnzeigeformat("EF8.2");
  a->SetFarbe(0x00C0C0C0);
  a->SetzeWert(0, 1.5);
  a->SetzeWert(1, -2.25);
  TKurve* b = set.Hinzufuegen();
  b->SetEinheit(" ");
  // The text format stores digits and decimal places but has no field for a hexadecimal display.
  // This curve therefore returns with EF10.3 in the read-back below.
  b->SetAnzeigeformat("EH4");
  b->SetFarbe(0x00332211);
  b->SetzeWert(0, 1000);
  b->SetzeWert(1, 0.125);
  SaveRecording(set, path("out.GRA"));
  // Comparing whole files as bytes also fixes column widths, line ends and the description file,
  // which is written beside the recording with the ending TXT.
  EXPECT_EQ(readBytes(path("out.GRA")), readBytes(dataFile("viewer_writer_layout.gra")));
  EXPECT_EQ(readBytes(path("out.TXT")), readBytes(dataFile("viewer_writer_layout.TXT")));

  TKurven back;
  LoadRecording(back, dataFile("viewer_writer_layout.gra"));
  EXPECT_EQ(back.Kurve(0)->Name(), "Druck \xD6l");
  EXPECT_EQ(back.Kurve(1)->Name(), " ");  // empty name written as "_"
  EXPECT_EQ(back.Kurve(1)->Anzeigeformat(), "EF10.3");
  EXPECT_EQ(back.Kurve(0)->Achse(), 1);
  EXPECT_EQ(back.Triggerzeit(), 2.0);  // post-trigger 3 ms cut to one interval
  EXPECT_EQ(back.Beschreibung(), set.Beschreibung());
}

TEST_F(GraFileTest, TokenGrammarAndItsErrors) {
  const std::string base = oneChannel(2);
  // Replaces the first place where the text occurs, and that text must be present:
  // std::string::replace throws when find gives no position. The value 1.5 first occurs in the
  // second data row, as the header holds 7.5 but no 1.5.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = base;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  // Without its final line end the file counts as ended too early, since the last number needs a
  // separator behind it. With 256 channels the reader would run out of text if it looked for 256
  // names. The unit message shows that it looks for "ms" sooner, as a count cut to one byte, 0,
  // would make it do.
  const std::pair<std::string, std::string> cases[] = {
      {base.substr(0, base.size() - 1), "Das Dateiende ist erreicht."},
      {base.substr(0, base.find("Stellen:")), "Das Dateiende ist erreicht."},
      {replaced("ZAN_WINGRAFIK", "ZAN_GRAFIK"), kSignaturFehlerText},
      {replaced("Versionsnummer: 1", "Versionsnummer: 2"), kSignaturFehlerText},
      {replaced("Kanalanzahl:", "Kanalzahl:"), "Fehlerhafter oder unerwarteter Bezeichner"},
      {replaced("Achsnummer:", "Achse:"), "Fehlerhafter oder unerwarteter Bezeichner"},
      {replaced("Zeit A_B", "Time A_B"), "Fehlerhafte Bezeichnung des Zeit-Kanals."},
      {replaced("ms u", "s u"), "Fehlerhafte Einheit des Zeit-Kanals."},
      {replaced("Kanalanzahl: 1", "Kanalanzahl: 256"), "Fehlerhafte Einheit des Zeit-Kanals."},
      {replaced("1.5", "1,5"), "'1,5' ist kein g\xFCltiger Gleitkommawert"},
      {replaced("Steuerungsadresse: 1", "Steuerungsadresse: 1.0"), "'1.0' ist kein g\xFCltiger Integerwert"},
      {replaced("Kanallaenge: 2", "Kanallaenge: -1"), kWerteanzahlFehlerText},
      // A count the file cannot hold fails before anything is allocated.
      {replaced("Kanallaenge: 2", "Kanallaenge: 2000000000"), "Das Dateiende ist erreicht."},
  };
  for (const auto& [text, message] : cases) {
    // A set of its own per case lets the check at the end prove that a refused file leaves no
    // half-read curve behind.
    TKurven set;
    try {
      load(set, text);
      ADD_FAILURE() << message;
    } catch (const RecordingError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
    EXPECT_EQ(set.Anzahl(), 0) << message;
  }
}

TEST_F(GraFileTest, FreeTokenLayoutReadsTheSame) {
  std::string free = oneChannel(100);
  // Turns the file into one long line first, so rows can no longer be told apart by their line
  // ends, just by counting tokens.
  for (char& c : free) {
    if (c == '\n') c = ' ';
  }
  std::string spaced;
  // Each blank becomes either a single carriage return or a mix of blanks, CR and LF, depending on
  // its position. Any run of these characters must act as one separator.
  for (std::size_t i = 0; i < free.size(); ++i)
    spaced += free[i] == ' ' ? (i % 3 ? "  \r\n " : "\r") : std::string(1, free[i]);
  TKurven set;
  load(set, spaced);
  EXPECT_EQ(set.Kurve(0)->Name(), "A B");
  EXPECT_EQ(set.Kurve(0)->Rohwert(99), 99.5);
  // The file's Achsnummer 0 comes back as axis 1.
  EXPECT_EQ(set.Kurve(0)->Achse(), 1);
  EXPECT_EQ(set.Kurve(0)->Parameter(), 4);
  // 7.5 ms at 2 ms per value are 3.75 intervals, cut to 3. The trigger time is thus 200 - 6 = 194
  // ms.
  EXPECT_EQ(set.Triggerzeit(), 200 - 6);  // post-trigger 7.5 cut to whole intervals
}

// A file is read piece by piece: rows and a token longer than a piece,
// across the pieces' borders, read as a file held whole would.
TEST_F(GraFileTest, AFileOfManyPiecesReadsWhole) {
  std::string text = oneChannel(150000);
  // One and a half pieces cannot fit into a single piece, so this token crosses a border wherever
  // it starts.
  const std::string name(kGraReadPieceBytes + kGraReadPieceBytes / 2, 'n');
  text.replace(text.find("A_B"), 3, name);
  TKurven set;
  load(set, text);
  ASSERT_EQ(set.Anzahl(), 1);
  EXPECT_EQ(set.Kurve(0)->Name(), name);
  EXPECT_EQ(set.Kurve(0)->Rohwert(0), 0.5);
  EXPECT_EQ(set.Kurve(0)->Rohwert(87654), 87654.5);
  EXPECT_EQ(set.Kurve(0)->Rohwert(149999), 149999.5);
  // The parameter stands after all 150000 rows, so a token lost or split at a piece border would
  // shift it.
  EXPECT_EQ(set.Kurve(0)->Parameter(), 4);
}

TEST_F(GraFileTest, AddingAChannelFileNeedsTheSameInterval) {
  TKurven set;
  load(set, oneChannel(2, "2"));
  try {
    load(set, oneChannel(2, "3"), "y.gra");
    ADD_FAILURE();
  } catch (const HinzuladenFehlerException&) {}
  // The final count of 2 also proves that the refused file added nothing: one curve from the first
  // load and one from this.
  load(set, oneChannel(2, "2"), "z.gra");
  EXPECT_EQ(set.Anzahl(), 2);
}

TEST_F(GraFileTest, FineIntervalsSurviveTheTextFormat) {
  for (double interval : {0.05, 0.01, 0.25, 2.0}) {
    TKurven set;
    set.WerteanzahlAendern(true, 3);
    set.SetZeitabstand(interval);
    set.Hinzufuegen();
    SaveRecording(set, path("fine.gra"));
    TKurven back;
    LoadRecording(back, path("fine.gra"));
    // The interval must return exactly, although the text shows it with one decimal place when
    // that is enough.
    EXPECT_EQ(back.Zeitabstand(), interval);
    // The post-trigger time here is the whole recording, and cutting it to intervals must not lose
    // one to rounding. In doubles 0.15 / 0.05 comes out just below 3; plain truncation would give
    // 2 and a trigger time of 0.05.
    EXPECT_EQ(back.Triggerzeit(), 0.0);
  }
  // An interval of 0 in a file gives no trigger time instead of a division by zero.
  TKurven zero;
  load(zero, oneChannel(2, "0", "5"));
  EXPECT_EQ(zero.Triggerzeit(), 0.0);
}

// A recording and its description are put in place together: when the
// description cannot be written, the recording file stays as it was too.
TEST_F(GraFileTest, ARecordingIsNotReplacedWhenItsDescriptionCannotBeWritten) {
  for (const char* name : {"rec.gra", "rec.GRF"}) {
    TKurven set;
    set.WerteanzahlAendern(true, 3);
    set.SetZeitabstand(1.0);
    set.Hinzufuegen();
    test::writeBytes(path(name), "old recording");
    // A directory of that name cannot be replaced by a file, which forces the failure. On the
    // second pass it already exists, and create_directories accepts that.
    std::filesystem::create_directories(path("rec.TXT"));  // a folder where the description goes
    EXPECT_THROW(SaveRecording(set, path(name)), RecordingError) << name;
    EXPECT_EQ(readBytes(path(name)), "old recording") << name;
    std::filesystem::remove(path(name));
  }
  // The old recordings were removed in the loop, so the one entry left must be the folder. A
  // forgotten temporary file would raise the count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("")), {}), 1) << "no temporary file left";
}

TEST_F(GraFileTest, NoChannelsStillReadBack) {
  TKurven set;
  set.WerteanzahlAendern(true, 1500);
  set.SetZeitabstand(1.0);
  SaveRecording(set, path("none.gra"));
  TKurven back;
  LoadRecording(back, path("none.gra"));
  // With no value columns the count still comes back, so time rows without values are read too.
  EXPECT_EQ(back.Werteanzahl(), 1500);
  EXPECT_EQ(back.Anzahl(), 0);
}

TEST_F(GraFileTest, NoChannelsLeaveTheLineEndsOffTheNameUnitAndReferenceRows) {
  TKurven set;
  set.WerteanzahlAendern(true, 2);
  set.SetZeitabstand(1.0);
  SaveRecording(set, path("none.GRA"));
  // The time rows follow "ms" on the same line because the name and unit rows get no line end
  // without channels. Token reading makes this loadable, as the test before shows. The
  // post-trigger time is 2 values * 1 ms - 0 = 2.0.
  EXPECT_EQ(readBytes(path("none.GRA")),
            "Kennung: ZAN_WINGRAFIK\r\nVersionsnummer: 1\r\nKanalanzahl: 0\r\nKanallaenge: 2\r\n"
            "Zeitabstand:  1.0\r\nPosttrigger: 2.0\r\n\r\n"
            "  Zeit    ms   0.0\r\n   1.0\r\n\r\n\r\n"
            "Steuerungsadresse: Achsnummer:        Parameternummer:   Parameterkennung:  \r\n"
            "Stellen:           Nachkommastellen:  1.Farbkomponente:  2.Farbkomponente:  3.Farbkomponente:  ");
}

TEST_F(GraFileTest, ValueColumnsMatchTheCLibrarysFixedFormat) {
  // The list covers negative zero, numbers near a rounding tie at the sixth decimal place, and
  // 1e300, whose 301 digits overrun the 30-character column. The width is a minimum, so such a row
  // grows and is not cut.
  const double values[] = {0.0, -0.0, 0.5e-6, -0.5e-6, 1.5e-6, 2.5e-6, 123456.7890125, -1e20, 1e300, 3.0e-300};
  TKurven set;
  set.WerteanzahlAendern(true, static_cast<int>(std::size(values)));
  set.SetZeitabstand(0.25);
  TKurve* k = set.Hinzufuegen();
  for (int i = 0; i < set.Werteanzahl(); ++i) k->SetzeWert(i, values[i]);
  SaveRecording(set, path("fmt.GRA"));
  const std::string bytes = readBytes(path("fmt.GRA"));
  for (int i = 0; i < set.Werteanzahl(); ++i) {
    // Expected rows come from the library's own formatting, so ties are decided by the exact
    // binary value. Time and value are searched together, which ties a value to its row.
    const std::string row = platform::text::format("%6.1f", i * 0.25) + platform::text::format(" %30.6f", values[i]);
    EXPECT_NE(bytes.find(row + "\r\n"), std::string::npos) << row;
  }
}

TEST_F(GraFileTest, GraToGrfToGraKeepsValuesNamesAndDescription) {
  TKurven first;
  // The description has to lie beside the copied recording before it is loaded, because the loader
  // looks for it there.
  copyIn("viewer_writer_layout.TXT");
  LoadRecording(first, copyIn("viewer_writer_layout.gra"));
  SaveRecording(first, path("mid.GRF"));
  TKurven mid;
  LoadRecording(mid, path("mid.GRF"));
  SaveRecording(mid, path("last.GRA"));
  TKurven last;
  LoadRecording(last, path("last.GRA"));
  ASSERT_EQ(last.Anzahl(), first.Anzahl());
  for (int c = 0; c < first.Anzahl(); ++c) {
    EXPECT_EQ(last.Kurve(c)->Name(), first.Kurve(c)->Name());
    EXPECT_EQ(last.Kurve(c)->Einheit(), first.Kurve(c)->Einheit());
    // Exact equality is possible because 1.5, -2.25, 1000 and 0.125 fit both the six decimal
    // places of the text and the shorter fraction of the 6-byte real.
    for (int i = 0; i < first.Werteanzahl(); ++i)
      EXPECT_EQ(last.Kurve(c)->Rohwert(i), first.Kurve(c)->Rohwert(i));
  }
  EXPECT_EQ(last.Beschreibung(), (std::vector<std::string>{"Pr\xFC"
                                                           "fstand 3",
                                                           "Nach dem Umbau"}));
  // Both times are whole milliseconds after the first load, so the binary format's rounding to
  // whole numbers does not change them.
  EXPECT_EQ(last.Zeitabstand(), first.Zeitabstand());
  EXPECT_EQ(last.Triggerzeit(), first.Triggerzeit());
}

TEST_F(GraFileTest, DescriptionLinesAcceptEveryLineEnd) {
  // CR followed by LF counts as one line end, while each of them alone also ends a line. A line
  // end at the very end opens no further line, so the second text gives two lines and not three.
  EXPECT_EQ(TGrafikUndTextfilter::splitLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(TGrafikUndTextfilter::splitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_TRUE(TGrafikUndTextfilter::splitLines("").empty());

  // A description file written on Windows as "name.txt" is found too.
  TKurven set;
  test::writeBytes(path("rec.txt"), "eins\rzwei");
  load(set, oneChannel(1), "rec.gra");
  EXPECT_EQ(set.Beschreibung(), (std::vector<std::string>{"eins", "zwei"}));
}

}  // namespace
}  // namespace viewer
