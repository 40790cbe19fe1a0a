// Binary recording files: the 6-byte real, hand-built files of both
// encodings, byte-exact writing, and files whose header promises more than
// they hold.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "viewer/core/Grafikfilter.h"
#include "viewer/core/Kurven.h"
#include "viewer/core/Real48.h"
#include "viewer/core/RecordingErrors.h"
#include "viewer/core/tests/RecordingFileTestSupport.h"

namespace viewer {
namespace {

using test::dataFile;
using test::readBytes;

// Writes the six bytes in file order as 12 upper-case digits, high half first, so that a failed
// comparison shows the bytes readably.
std::string hex(const unsigned char* b) {
  std::string s;
  for (int i = 0; i < 6; ++i) s += "0123456789ABCDEF"[b[i] >> 4], s += "0123456789ABCDEF"[b[i] & 15];
  return s;
}

TEST(Real48Test, KnownVectorsBothWays) {
  // The first byte is the exponent plus 129, with 0 for the number zero; the top bit of the last
  // byte is the sign and the bits below it begin the fraction. 10 is 1.25 * 2^3, so the exponent
  // byte is 3 + 129 = 132 = 84 hex, and the quarter sets bit 20 hex in the last byte.
  const std::pair<double, const char*>
      vectors
          [] =
              {
                  {1.0, "810000000000"},   {-1.0, "810000000080"}, {0.5, "800000000000"},
                  {3.0, "820000000040"},   {10.0, "840000000020"}, {0.0, "000000000000"},
                  {1e-40, "000000000000"},  // below the smallest 6-byte real
              };
  for (auto [value, bytes] : vectors) {
    unsigned char b[6];
    ASSERT_TRUE(real48::encode(value, b));
    EXPECT_EQ(hex(b), bytes) << value;
    // 1e-40 is encoded as zero, without an error, so decoding cannot give it back.
    if (value != 1e-40) {
      EXPECT_EQ(real48::decode(b), value);
    }
  }
  unsigned char b[6];
  // The largest 6-byte real is just below 2^127, about 1.7014e38. Too large a value is reported by
  // the return value, unlike one that is too small.
  EXPECT_FALSE(real48::encode(1.8e38, b));
  EXPECT_TRUE(real48::encode(1.7e38, b));
}

TEST(Real48Test, EveryRealSurvivesARoundTrip) {
  // The fixed seed makes a failure repeatable.
  std::mt19937_64 gen(7);
  for (int n = 0; n < 20000; ++n) {
    unsigned char b[6];
    const std::uint64_t r = gen();
    for (int i = 0; i < 6; ++i) b[i] = static_cast<unsigned char>(r >> (8 * i));
    // With exponent byte 0 the value is zero whatever the fraction holds. Encoding would return
    // six zero bytes and not the random ones, so such patterns are moved out of the way.
    if (b[0] == 0) b[0] = 1;
    unsigned char back[6];
    // A double has 52 fraction bits and the 6-byte real 39, so decoding loses nothing and the
    // bytes must return unchanged.
    ASSERT_TRUE(real48::encode(real48::decode(b), back));
    ASSERT_EQ(hex(back), hex(b));
  }
  // Rounding to 39 bits goes to the nearest value, up into the next binade too.
  unsigned char b[6];
  // The value needs 45 fraction bits. Rounding to 39 carries through all of them, so the exponent
  // has to rise by one as well; without that carry the result would be 1.0 instead of 2.0.
  ASSERT_TRUE(real48::encode(2.0 - 0x1p-45, b));
  EXPECT_EQ(real48::decode(b), 2.0);
}

// A block of values decodes as each value alone, zeros (exponent 0 with a
// fraction) and the block's last value included.
TEST(Real48Test, ABlockDecodesAsItsValuesOneByOne) {
  std::mt19937_64 gen(11);
  for (std::size_t count : {std::size_t{1}, std::size_t{2}, std::size_t{1000}}) {
    // The buffer ends with the last value's sixth byte. A decoder that loads eight bytes at a time
    // has to treat the end of the block separately.
    std::vector<unsigned char> bytes(count * 6);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t r = gen();
      for (int k = 0; k < 6; ++k) bytes[i * 6 + k] = static_cast<unsigned char>(r >> (8 * k));
      // Clears the exponent byte of the values 0, 7, 14 and so on but leaves their random
      // fraction, so the block decoder must test the exponent and not the whole six bytes.
      if (i % 7 == 0) bytes[i * 6] = 0;
    }
    // The start value -7 makes a skipped output visible, where 0 could pass for a decoded zero.
    std::vector<double> out(count, -7.0);
    real48::decodeMany(bytes.data(), count, out.data());
    for (std::size_t i = 0; i < count; ++i)
      ASSERT_EQ(out[i], real48::decode(&bytes[i * 6])) << count << " " << i;
  }
}

class GrfFileTest : public test::RecordingFileTest {};

TEST_F(GrfFileTest, ReadsHandBuiltFileWithDescription) {
  TKurven set;
  LoadRecording(set, dataFile("interval_zero_with_description.grf"));
  ASSERT_EQ(set.Anzahl(), 2);
  EXPECT_EQ(set.Zeitabstand(), 1.0);  // 0 in the file
  EXPECT_EQ(set.Werteanzahl(), 3);
  // Three values at the replaced interval of 1 ms, less the post-trigger time of 1 ms, give 2 ms.
  EXPECT_EQ(set.Triggerzeit(), 3 * 1.0 - 1);
  EXPECT_EQ(set.Kurve(0)->Name(), "Druck \xD6l");
  EXPECT_EQ(set.Kurve(0)->Einheit(), "bar");
  EXPECT_EQ(set.Kurve(1)->Einheit(), "mm");  // ends at the zero byte
  EXPECT_EQ(set.Kurve(0)->Achse(), 2);
  const double expected[2][3] = {{1.0, -1.0, 0.5}, {3.0, 10.0, 0.0}};
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(set.Kurve(c)->Rohwert(i), expected[c][i]);
  }
  EXPECT_EQ(set.Beschreibung(), (std::vector<std::string>{"Kopfzeile", "Erste Zeile", "Zweite \xE4 Zeile"}));
}

TEST_F(GrfFileTest, IntegerEncodingDividesByTheChannelDivisor) {
  TKurven set;
  LoadRecording(set, dataFile("integer_divisor_100.grf"));
  ASSERT_EQ(set.Anzahl(), 1);
  // A stored 12345 divided by 100 gives 123.45. The quotient has no exact binary form, so the
  // comparison allows a few units in the last place.
  EXPECT_DOUBLE_EQ(set.Kurve(0)->Rohwert(0), 123.45);
  EXPECT_DOUBLE_EQ(set.Kurve(0)->Rohwert(1), -0.5);
  EXPECT_EQ(set.Zeitabstand(), 2.0);

  std::string bytes = readBytes(dataFile("integer_divisor_100.grf"));
  // Channel records start at byte 125, and this byte lies 29 bytes into the first one. A divisor
  // of 100 fits into its lowest byte, so clearing that byte alone makes the divisor 0.
  bytes[125 + 29] = 0;  // divisor 0
  test::writeBytes(path("divisor_zero.grf"), bytes);
  TKurven other;
  EXPECT_THROW(LoadRecording(other, path("divisor_zero.grf")), RecordingError);
  EXPECT_EQ(other.Anzahl(), 0);
}

TEST_F(GrfFileTest, WriterReproducesTheFileByteForByte) {
  TKurven set;
  LoadRecording(set, dataFile("writer_layout.grf"));
  SaveRecording(set, path("again.grf"));
  EXPECT_EQ(readBytes(path("again.grf")), readBytes(dataFile("writer_layout.grf")));
  // The description file is written even when there is no description.
  EXPECT_EQ(readBytes(path("again.TXT")), "");
}

// Large recordings are read channel by channel on several threads: every
// channel must still land in its own curve, in order.
TEST_F(GrfFileTest, ALargeRecordingKeepsItsChannelsInOrder) {
  constexpr int kSamples = 300'000;
  TKurven set;
  set.WerteanzahlAendern(true, kSamples);
  set.SetZeitabstand(1.0);
  for (int c = 0; c < 5; ++c) {
    TKurve* k = set.Hinzufuegen();
    k->SetName("K" + std::to_string(c));
    // Fills the samples through the raw pointer, with indices that must stay below the count set
    // before the curve was added.
    double* v = k->WerteDaten();
    // Channel c holds values from c * 1000 to c * 1000 + 996, so no two channels share a value and
    // a swap shows at once. The period of 997 also reveals samples shifted by a round block size.
    for (int i = 0; i < kSamples; ++i) v[i] = c * 1000.0 + i % 997;
  }
  SaveRecording(set, path("large.grf"));
  TKurven back;
  LoadRecording(back, path("large.grf"));
  ASSERT_EQ(back.Anzahl(), 5);
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(back.Kurve(c)->Name(), "K" + std::to_string(c));
    // Samples are taken from the start, the end of the first period, the middle and the very end.
    // In channel 2, index 150001 must hold 2000 + 451.
    for (int i : {0, 996, 150'001, kSamples - 1})
      EXPECT_DOUBLE_EQ(back.Kurve(c)->Rohwert(i), c * 1000.0 + i % 997);
  }
}

TEST_F(GrfFileTest, RefusesFilesThatHoldLessThanTheHeaderSays) {
  const std::pair<const char*, const char*> cases[] = {
      {"truncated_header.grf", kDateiZuKurzText},
      {"truncated_values.grf", kDateiZuKurzText},
      {"huge_value_count.grf", kDateiZuKurzText},
  };
  for (auto [file, message] : cases) {
    TKurven set;
    try {
      LoadRecording(set, dataFile(file));
      ADD_FAILURE() << file;
    } catch (const DateiStrukturFehlerException& e) {
      EXPECT_STREQ(e.what(), message) << file;
    }
    // Both the curve count and the value count must still be 0: the header's numbers may not reach
    // the set before the file's length has been checked.
    EXPECT_EQ(set.Anzahl(), 0) << file;
    EXPECT_EQ(set.Werteanzahl(), 0) << file;
  }
  std::string bytes = readBytes(dataFile("writer_layout.grf"));
  bytes[10] = 2;  // version
  test::writeBytes(path("version2.grf"), bytes);
  // The version is put back to 1, so that the value count is the one defect in the second file.
  bytes[10] = 1;
  // The count is a signed 32-bit number in bytes 12 to 15. All bits set mean -1, and it gets its
  // own message instead of counting as a huge length.
  bytes[12] = bytes[13] = bytes[14] = bytes[15] = '\xFF';  // V = -1
  test::writeBytes(path("negative_count.grf"), bytes);
  TKurven set;
  EXPECT_THROW(LoadRecording(set, path("version2.grf")), DateiStrukturFehlerException);
  try {
    LoadRecording(set, path("negative_count.grf"));
    ADD_FAILURE();
  } catch (const DateiStrukturFehlerException& e) {
    EXPECT_STREQ(e.what(), kWerteanzahlFehlerText);
  }
  EXPECT_THROW(LoadRecording(set, path("missing.grf")), RecordingError);

  // Header bytes that cannot be read as the layout says are refused whole.
  struct Patch {
    std::size_t at;
    char value;
    const char* message;
  } patches[] = {
      {16, 2, kKodierungFehlerText}, {16, '\xFF', kKodierungFehlerText}, {25, 100, kBeschreibungFehlerText}};
  // Each round starts again from a file that loads without error and changes a single byte, so the
  // message can come from that byte alone.
  for (const auto& p : patches) {
    std::string patched = readBytes(dataFile("writer_layout.grf"));
    patched[p.at] = p.value;
    test::writeBytes(path("patched.grf"), patched);
    TKurven refused;
    try {
      LoadRecording(refused, path("patched.grf"));
      ADD_FAILURE() << p.at;
    } catch (const DateiStrukturFehlerException& e) {
      EXPECT_STREQ(e.what(), p.message) << p.at;
    }
    EXPECT_EQ(refused.Anzahl(), 0);
  }
}

TEST_F(GrfFileTest, AddingNeedsTheSameTimeBase) {
  TKurven set;
  LoadRecording(set, dataFile("writer_layout.grf"));
  LoadRecording(set, dataFile("writer_layout.grf"));
  EXPECT_EQ(set.Anzahl(), 4);
  // Identifiers go on across loads: the second file's curves become 2 and 3 behind the first
  // file's 0 and 1.
  EXPECT_EQ(set.Kurve(3)->Id(), 3);

  std::string bytes = readBytes(dataFile("writer_layout.grf"));
  bytes[12] = 5;  // one value more, announced and present
  // Two channels with one more 6-byte value each need 12 bytes. With them the file is as long as
  // its header says, and the refusal can come just from the differing count.
  bytes.append(12, '\0');
  test::writeBytes(path("five_values.grf"), bytes);
  try {
    LoadRecording(set, path("five_values.grf"));
    ADD_FAILURE();
  } catch (const HinzuladenFehlerException& e) {
    EXPECT_STREQ(e.what(),
                 "Die Werteanzahl oder das Zeitintervall stimmt nicht \xFC"
                 "berein.");
  }
  // The refused file must leave the four curves already loaded as they were.
  EXPECT_EQ(set.Anzahl(), 4);
}

TEST_F(GrfFileTest, WritesChannelsNotBitCurvesAndRoundsTheTimeBase) {
  TKurven set;
  set.WerteanzahlAendern(true, 3);
  for (const char* name : {"Ein Name der zu lang ist", "Status"}) set.Hinzufuegen()->SetName(name);
  // 13 is written while the curve still has its ordinary format, and the whole number must survive
  // the bit format set next.
  set.Kurve(1)->SetzeWert(2, 13);
  // This format turns the curve into a group of two bit curves, which raises the curve count from
  // 2 to 3.
  set.Kurve(1)->SetAnzeigeformat("BB0,2");
  set.Kurve(0)->SetFormel("N*1.5");
  // The binary header holds whole milliseconds. The post-trigger time is 3 * 2.5 - 1 = 6.5 ms, so
  // both numbers lie halfway, and rounding to even gives 2 and 6 where rounding up would give 3
  // and 7.
  set.SetZeitabstand(2.5);
  set.SetTriggerzeit(1.0);  // post-trigger 6.5 ms
  ASSERT_EQ(set.Anzahl(), 3);
  SaveRecording(set, path("bits.GRF"));

  const std::string bytes = readBytes(path("bits.GRF"));
  EXPECT_EQ(bytes[11], 2);  // one channel for the bit group
  EXPECT_EQ(bytes[17], 2);  // 2.5 rounds to the even 2
  EXPECT_EQ(bytes[21], 6);  // 6.5 likewise
  // The name field takes 18 characters, and a longer name is cut without an error.
  EXPECT_EQ(bytes.substr(125 + 10, 18), "Ein Name der zu la");
  TKurven back;
  LoadRecording(back, path("bits.GRF"));
  // N is the sample's index, so sample 2 gives 2 * 1.5 = 3. The file gets the number, not the
  // formula.
  EXPECT_EQ(back.Kurve(0)->Rohwert(2), 3.0);  // computed values are written
  EXPECT_EQ(back.Kurve(1)->Name(), "Status");
  EXPECT_EQ(back.Kurve(1)->Rohwert(2), 13);

  set.Kurve(2)->SetAnzeigeformat("EF10.3");
  // 1e39 is beyond the 6-byte real's range of about 1.7e38, so encoding fails and the whole save
  // must fail with it, leaving no file.
  set.Kurve(1)->SetzeWert(0, 1e39);
  EXPECT_THROW(SaveRecording(set, path("overflow.GRF")), RecordingError);
  EXPECT_FALSE(std::filesystem::exists(path("overflow.GRF")));
  // The file ending selects the format, and an unknown one is refused.
  EXPECT_THROW(SaveRecording(set, path("x.csv")), RecordingError);
}

// The values go to the file piece by piece: an overflow far into a long
// recording still leaves the old file whole, with nothing beside it.
TEST_F(GrfFileTest, AnOverflowAfterManyValuesLeavesTheOldFile) {
  TKurven set;
  set.WerteanzahlAendern(true, 100000);
  set.SetZeitabstand(1);
  // The overflow sits in the last of 100000 samples, after nearly 600 kB of encoded values, so
  // writing is well under way when it fails.
  set.Hinzufuegen()->SetzeWert(99999, 1e39);
  test::writeBytes(path("long.GRF"), "old");
  EXPECT_THROW(SaveRecording(set, path("long.GRF")), RecordingError);
  EXPECT_EQ(readBytes(path("long.GRF")), "old");
  std::vector<std::string> left;
  // The listing would also show a leftover temporary file or a description written for a recording
  // that failed.
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"long.GRF"});
}

TEST_F(GrfFileTest, NoChannelsStillCarryTheTimeBase) {
  TKurven set;
  set.WerteanzahlAendern(true, 7);
  set.SetZeitabstand(4);
  SaveRecording(set, path("empty.grf"));
  TKurven back;
  LoadRecording(back, path("empty.grf"));
  EXPECT_EQ(back.Anzahl(), 0);
  EXPECT_EQ(back.Werteanzahl(), 7);
  EXPECT_EQ(back.Zeitabstand(), 4);

  // A count with nothing behind it costs no memory.
  TKurven none;
  // The same kind of count is refused when channels should hold that many values. Here there are
  // none, so the file is complete and the largest signed 32-bit count is kept as it stands.
  LoadRecording(none, dataFile("no_channels_huge_value_count.grf"));
  EXPECT_EQ(none.Anzahl(), 0);
  EXPECT_EQ(none.Werteanzahl(), 0x7FFFFFFF);
}

}  // namespace
}  // namespace viewer
