/*
 * Covers recordings, bus tables, the synchronous-run block and the initialisation requests against
 * a simulated controller. A recording goes through setup, status, settings and data in that order,
 * and the caller allocates the value arrays between the last two. The bus tests compare the
 * controller's byte image with the structures on this side, and several replies are crafted to
 * reach checks the simulator would not trigger. The initialisation tests turn small text files
 * into telegrams. Faults are queued in the simulator ahead of the run they should hit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "iflib/contract/ProtoResult.h"
#include "iflib/selvar/BusRequests.h"
#include "iflib/selvar/InitRequests.h"
#include "iflib/selvar/RecordingRequests.h"
#include "iflib/tests/support/SimExchange.h"
#include "records/BusTabelle.h"
#include "tools/kvxsim/SimDataCommands.h"
#include "tools/kvxsim/SimPayload.h"
#include "platform/testing/TempFolder.h"

namespace iflib::selvar {
namespace {

using testing::Exchange;
using tools::kvxsim::SimController;
using tools::kvxsim::SimFault;
using tools::kvxsim::SimFaultKind;

// Gives each channel an identifier, number and axis of its own, so channels that change places on
// the way are noticed. Counts of 0 and 5 are used on purpose to provoke build errors.
AufzeichnungsVorgabe setupOf(int channels) {
  AufzeichnungsVorgabe s;
  for (int k = 0; k < channels; ++k) {
    AufzeichnungsKanalDef c;
    c.identifier = 100 + static_cast<std::uint32_t>(k);
    c.number = 0x4000 + static_cast<std::uint32_t>(k);
    c.axis = static_cast<std::int8_t>(k);
    s.channelRefs.push_back(c);
  }
  s.channelCount = channels;
  s.divider = 3;
  return s;
}

// Allocates what the recording document allocates before the data read.
void allocate(AufzeichnungsErgebnis& r) {
  // Both counts must be filled in first, from the settings read or by hand. The value -9.0 occurs
  // in none of the expected samples, so a place left unwritten stands out.
  r.channels.assign(static_cast<std::size_t>(r.channelCount), {});
  for (auto& c : r.channels) c.values.assign(static_cast<std::size_t>(r.valuesPerChannel), -9.0);
}

TEST(RecordingRequests, SetupStatusAndAReadOutOverManyBlocks) {
  SimController sim;
  const AufzeichnungsVorgabe setup = setupOf(2);
  Exchange ini([&](ProtoRequest* r, int b) { return IniAufzeichnungS(setup, r, b); });
  ASSERT_EQ(ini.run(sim), 0);
  // Without trigger the payload ends with a single 0 behind the divider.
  const std::string payload = tools::kvxsim::unarmour(ini.telegrams()[0].substr(3));
  // The divider takes bytes 15 to 18, so byte 19 is the one directly behind it.
  EXPECT_EQ(payload.substr(0, 20).back(), '\0');
  EXPECT_EQ(tools::kvxsim::getBe(payload, 15, 4), 3u);

  // Starts at a value the controller does not report here, so a read that wrote nothing is caught.
  AufzeichnungsStatus status = -1;
  ASSERT_EQ(Exchange(HoleStatusAufS).result(&status, 4).run(sim), 0);
  EXPECT_EQ(status, 1);
  // Two steps take the recording from status 1 to status 3, after which its data is read.
  tools::kvxsim::advanceRecording(sim.state());
  tools::kvxsim::advanceRecording(sim.state());
  ASSERT_EQ(Exchange(HoleStatusAufS).result(&status, 4).run(sim), 0);
  EXPECT_EQ(status, 3);

  // The settings read comes first because it supplies the two counts that size the arrays for the
  // data.
  AufzeichnungsErgebnis result;
  ASSERT_EQ(Exchange(HoleEinstellAufS).result(&result, 1).run(sim), 0);
  EXPECT_EQ(result.channelCount, 2);
  EXPECT_EQ(result.valuesPerChannel, 120);
  EXPECT_EQ(result.triggerChannelCount, 0);
  allocate(result);
  Exchange data(HoleDatenAufS);
  ASSERT_EQ(data.result(&result, 1).run(sim), 0);
  // The read-out asks for block after block within one run, raising the digit each time.
  EXPECT_EQ(data.telegrams(), (std::vector<std::string>{"YG0", "YG1", "YG2", "YG3"}));
  // Samples count upwards, the second channel from 1000, so a block stored at the wrong place or
  // under the wrong channel fails at its index.
  for (std::size_t t = 0; t < 120; ++t) {
    ASSERT_EQ(result.channels[0].values[t], static_cast<double>(t));
    ASSERT_EQ(result.channels[1].values[t], 1000.0 + static_cast<double>(t));
  }
  EXPECT_EQ(result.channelRefs[1].identifier, 101u);
  EXPECT_EQ(result.channelRefs[1].number, 0x4001u);
  EXPECT_DOUBLE_EQ(result.timeBase, 0.4);
  EXPECT_EQ(result.divider, 3);
  // Without a trigger the whole recording counts as lying behind it, hence 100.
  EXPECT_EQ(result.postTrigger, 100.0);
  ASSERT_EQ(Exchange(AufzeichEndeS).run(sim), 0);
  EXPECT_EQ(sim.state().recordingStatus, '0');
}

TEST(RecordingRequests, ConversionsTimeBaseAndTrigger) {
  SimController sim;
  auto& rec = sim.state().recording;
  rec.channels.resize(2);
  // Kind m treats the scale as a bit mask: 0x30 & 0x10 is set and gives 1.0, 0x20 & 0x10 is clear
  // and gives 0.0.
  rec.channels[0].valueKind = 'm';
  rec.channels[0].scaleKind = 'm';
  rec.channels[0].scale = 0x10;
  rec.channels[0].samples = {0x30, 0x20};
  rec.channels[1].valueKind = 'l';
  rec.channels[1].scaleKind = 'r';
  // A float scale with an offset: (10 - 2) / 4 gives 2.0 and (-6 - 2) / 4 gives -2.0, which also
  // shows that the sample is read as signed.
  rec.channels[1].scale = tools::kvxsim::toControllerFloat(4.0);
  rec.channels[1].offset = 2;
  rec.channels[1].samples = {10, static_cast<std::uint32_t>(-6)};
  // A negative time base counts in hundredths, so -5 becomes 0.05. The older request reads it as
  // tenths, sign included, and gives -0.5.
  rec.timeBase = -5;
  sim.state().recordingStatus = '3';
  // Explicit lengths keep the zero bytes that would otherwise end the strings. The first two bytes
  // are identifier 7; the level follows as a 4-byte controller float, and the closing 0x19 is the
  // 25 expected as post-trigger.
  rec.trigger = std::string("\x00\x07\x01\x00\x00\x00\x09", 7);
  std::string level;
  tools::kvxsim::putBe(level, tools::kvxsim::toControllerFloat(1.5), 4);
  rec.trigger += level + std::string("\x01\x01\x00\x00\x00\x19", 6);
  AufzeichnungsErgebnis r;
  // No settings read takes place here, so the counts are set by hand to the two channels of two
  // samples prepared above.
  r.channelCount = 2;
  r.valuesPerChannel = 2;
  allocate(r);
  ASSERT_EQ(Exchange(HoleDatenAufS).result(&r, 1).run(sim), 0);
  EXPECT_EQ(r.channels[0].values, (std::vector<double>{1.0, 0.0}));
  EXPECT_EQ(r.channels[1].values, (std::vector<double>{2.0, -2.0}));
  EXPECT_DOUBLE_EQ(r.timeBase, 0.05);
  EXPECT_EQ(r.triggerChannelCount, 1);
  EXPECT_EQ(r.triggerRefs.at(0).identifier, 7u);
  EXPECT_EQ(r.triggerLevel, 1.5);
  EXPECT_EQ(r.levelTrigger, 1);
  EXPECT_EQ(r.triggerMode, 3);  // the edge byte plus 2 with a level
  EXPECT_EQ(r.postTrigger, 25.0);
  // Copied from the finished result so that its arrays already have the right size.
  AufzeichnungsErgebnis older = r;
  ASSERT_EQ(Exchange(HoleDatenAufOld).result(&older, 1).run(sim), 0);
  EXPECT_DOUBLE_EQ(older.timeBase, -0.5);
}

TEST(RecordingRequests, ErrorCodesAndFaultsInTheMiddleOfAReadOut) {
  EXPECT_EQ(
      Exchange([](ProtoRequest* r, int b) { return IniAufzeichnungS(setupOf(0), r, b); }).built.buildCode,
      117);
  EXPECT_EQ(
      Exchange([](ProtoRequest* r, int b) { return IniAufzeichnungS(setupOf(5), r, b); }).built.buildCode,
      ProtoResult::kRecordingTooManyChannels);
  // A plain function pointer, so the lambdas capture nothing and work on the simulator passed in.
  struct Case {
    const char* name;
    void (*prepare)(SimController&);
    int valuesPerChannel;
    int code;
  };
  // In the third column 120 is a number of values per channel, in the last one it is a result
  // code. Offering 100 places for 120 samples is what produces it.
  const Case cases[] = {
      {"five channels named", [](SimController& s) { s.state().recording.reportedChannels = 5; }, 120, 175},
      {"bad value kind", [](SimController& s) { s.state().recording.channels[0].valueKind = 'x'; }, 120, 119},
      {"bad scale kind", [](SimController& s) { s.state().recording.channels[0].scaleKind = 'q'; }, 120, 118},
      {"more samples than values per channel", [](SimController&) {}, 100, 120},
      {"NAK in the middle",
       [](SimController& s) {
         // Two blocks pass and the request for the third is refused, so part of the data has
         // already been stored when the run ends.
         s.injectNext({});
         s.injectNext({});
         s.injectNext({SimFaultKind::Nak, 0x21});
       },
       120, 103},
      {"silence in the middle",
       [](SimController& s) {
         s.injectNext({});
         s.injectNext({SimFaultKind::SilentTelegram});
       },
       120, 107},
      {"bad block check in the middle",
       [](SimController& s) {
         s.injectNext({});
         s.injectNext({SimFaultKind::BadCheck});
       },
       120, 104},
  };
  for (const Case& c : cases) {
    SimController sim;
    const AufzeichnungsVorgabe setup = setupOf(2);
    ASSERT_EQ(Exchange([&](ProtoRequest* r, int b) { return IniAufzeichnungS(setup, r, b); }).run(sim), 0);
    sim.state().recordingStatus = '3';
    // Runs after the setup, because the setup creates the channels some rows spoil and would
    // otherwise use up the queued faults itself.
    c.prepare(sim);
    AufzeichnungsErgebnis r;
    r.channelCount = 2;
    r.valuesPerChannel = c.valuesPerChannel;
    allocate(r);
    EXPECT_EQ(Exchange(HoleDatenAufS).result(&r, 1).run(sim), c.code) << c.name;
  }
  // Nothing is allocated here; the cut-off reply has to be refused before any value is stored.
  AufzeichnungsErgebnis r;
  EXPECT_EQ(Exchange(HoleDatenAufS).result(&r, 1).runCrafted("YG0"), 121);
}

TEST(BusRequests, BusTableTravelsUnchangedBothWays) {
  BusTabelle t;
  t.headerLength = fieldbus::kBusHeaderLength;
  t.formatCode = fieldbus::kBusFormatCode;
  t.busType = fieldbus::kBusCanOpen;
  t.rxBlocksInUse = 1;
  t.rxBlocks[0].entries[0].objectValue = 0x12345678;
  std::strcpy(t.busName, "CANopen");
  // The image is the byte form the controller keeps. The send takes it as it is, so the read must
  // return it byte for byte.
  const fieldbus::BusImage image = fieldbus::ToControllerImage(t);

  SimController sim;
  Exchange send([&](ProtoRequest* r, int b) {
    return BustabelleSendenS(image.data(), static_cast<int>(image.size()), 1, r, b);
  });
  EXPECT_EQ(send.built.size, 3455);
  EXPECT_EQ(send.built.buildCode, ProtoResult::kWarnBusTableSend);
  EXPECT_EQ(send.built.request.flags, 0x0C);
  // 3440 characters are 430 armoured groups of 8, enough for 3010 bytes.
  EXPECT_EQ(send.built.request.telegramLength, 3440u + 3 + 4);
  ASSERT_EQ(send.run(sim), 0);

  fieldbus::BusImage back{};
  ASSERT_EQ(Exchange(BustabelleHolenS).result(back.data(), back.size()).run(sim), 0);
  EXPECT_EQ(back, image);
  // Decoding the image again shows that the multi-byte value keeps its byte order, which comparing
  // two images alone would not.
  EXPECT_EQ(fieldbus::FromControllerImage(back).rxBlocks[0].entries[0].objectValue, 0x12345678u);

  // A buffer of 100 bytes is smaller than the table and ends the read with 143 instead of being
  // overrun.
  EXPECT_EQ(Exchange(BustabelleHolenS).result(back.data(), 100).run(sim), 143);
  EXPECT_EQ(Exchange(BustabelleHolenS).result(back.data(), 100).runCrafted("DA0"), 144);
  sim.state().syncRun.assign(764, '\0');
  // Both blocks answer with DA3, so the name inside decides. A bus table name offered to the
  // synchronous-run read gives 173, and the reverse below gives 145. The 14 bytes are two full
  // groups of 7.
  EXPECT_EQ(Exchange(GleichlaufEinstellungenHolenS)
                .result(back.data(), sizeof(GleichlaufDaten))
                .runCrafted("DA3" + tools::kvxsim::armour(std::string("\0BUS_TAB_\0\0\0\0\0", 14))),
            173);
  EXPECT_EQ(Exchange(BustabelleHolenS)
                .result(back.data(), 100)
                .runCrafted("DA3" + tools::kvxsim::armour(std::string("\0GLF_EIN_\0\0\0\0\0", 14))),
            145);
}

// A setup that passes all checks: the master's address 5 is in the list, as are 6 and 38. The
// error table below changes one field at a time from here.
GleichlaufDaten group() {
  GleichlaufDaten g{};
  g.version = 256;
  g.modus = 1;
  g.masterAdresse = 5;
  g.anzahlAdresse = 3;
  g.adressen[0] = 5;
  g.adressen[1] = 6;
  g.adressen[2] = 38;
  g.anzahlTeilnehmer = 2;
  std::strcpy(g.master, "Presse links");
  std::strcpy(g.teilnehmer[0], "Achse 1");
  std::strcpy(g.teilnehmer[1], "Achse 2");
  g.baudrate = 500;
  return g;
}

TEST(BusRequests, SynchronousRunBlockRoundTrip) {
  SimController sim;
  const GleichlaufDaten g = group();
  // Own address 6 is listed but is not the master's 5, so the block goes out as that of a
  // follower.
  ASSERT_EQ(
      Exchange([&](ProtoRequest* r, int b) { return GleichlaufEinstellungenSendenS(g, 6, r, b); }).run(sim),
      0);
  const std::string& block = sim.state().syncRun;
  ASSERT_EQ(block.size(), 764u);
  EXPECT_EQ(block[37], 2);  // sent by a follower
  // Addresses become bits in two 32-bit words: 6 is bit 6 of the first, and 38 is bit 38 - 32 = 6
  // of the second. In the first word bit 0 is set as well, and bit 5 is clear.
  EXPECT_EQ(tools::kvxsim::getBe(block, 236, 4), (1u << 0) | (1u << 6));
  EXPECT_EQ(tools::kvxsim::getBe(block, 240, 4), 1u << 6);  // address 38
  EXPECT_EQ(block[263], 2);
  EXPECT_EQ(block[6], 5);  // 500 kbit/s

  GleichlaufDaten back{};
  ASSERT_EQ(Exchange(GleichlaufEinstellungenHolenS).result(&back, sizeof back).run(sim), 0);
  // group() leaves this field at zero, so the 4 is filled in during the round trip.
  EXPECT_EQ(back.maxAnzahlAchsen, 4);
  EXPECT_EQ(back.anzahlTeilnehmer, 2);
  EXPECT_STREQ(back.teilnehmer[1], "Achse 2");
  EXPECT_STREQ(back.master, "Presse links");
  EXPECT_EQ(back.anzahlAdresse, 3);
  EXPECT_EQ(back.adressen[2], 38);
  EXPECT_EQ(back.modus, 1);
  EXPECT_EQ(back.baudrate, 500);

  sim.state().syncRun.assign(764, '\0');  // nothing configured
  ASSERT_EQ(Exchange(GleichlaufEinstellungenHolenS).result(&back, sizeof back).run(sim), 0);
  EXPECT_EQ(back.anzahlAdresse, 0);
  EXPECT_EQ(back.baudrate, 0);
  // An all-zero block counts as not configured and succeeds, but a single byte other than zero
  // makes it a block that must be valid, and it is refused with 174.
  sim.state().syncRun[5] = 1;
  EXPECT_EQ(Exchange(GleichlaufEinstellungenHolenS).result(&back, sizeof back).run(sim), 174);
}

TEST(BusRequests, SynchronousRunChecksReportTheLastFailure) {
  struct Case {
    const char* name;
    void (*change)(GleichlaufDaten&);
    int own;
    int code;
  };
  // The checks do not stop at the first failure, and a later one overwrites the code. Master 9
  // alone gives 168; with own address 7, also not listed, it gives 169. Address 64 is the first
  // that does not fit the two 32-bit words.
  const Case cases[] = {
      {"address 64", [](GleichlaufDaten& g) { g.adressen[2] = 64; }, 6, 167},
      {"master not listed", [](GleichlaufDaten& g) { g.masterAdresse = 9; }, 6, 168},
      {"mode 3", [](GleichlaufDaten& g) { g.modus = 3; }, 6, 170},
      {"own address missing", [](GleichlaufDaten&) {}, 7, 169},
      {"baud rate", [](GleichlaufDaten& g) { g.baudrate = 300; }, 6, 171},
      {"168 and 169: the later wins", [](GleichlaufDaten& g) { g.masterAdresse = 9; }, 7, 169},
      {"169 and 171: the later wins", [](GleichlaufDaten& g) { g.baudrate = 1; }, 7, 171},
  };
  for (const Case& c : cases) {
    GleichlaufDaten g = group();
    c.change(g);
    Exchange e([&](ProtoRequest* r, int b) { return GleichlaufEinstellungenSendenS(g, c.own, r, b); });
    EXPECT_EQ(e.built.buildCode, c.code) << c.name;
  }
}

class InitFiles : public ::testing::Test {
 protected:
  suite::testing::TempFolder tmp{"selvar_init"};
  std::filesystem::path dir = tmp.path();
  // Binary mode keeps CR, LF and control characters as given, since the requests under test
  // interpret them.
  std::string write(const char* name, const std::string& bytes) {
    const auto p = dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
};

TEST_F(InitFiles, InitialisationRequests) {
  SimController sim;
  sim.state().identification = "@tKVX40@A2";  // the controller has the two axes the mode is started for
  // 0x101 starts the mode and 0x100 ends it, so the lowest bit decides. The axis count 2 reappears
  // at the end of the telegram.
  Exchange start([](ProtoRequest* r, int b) { return StartEndeInitS(0x101, 2, r, b); });
  EXPECT_EQ(start.built.size, 9);
  EXPECT_EQ(start.built.request.flags, 0x04);
  EXPECT_EQ(start.built.request.timeoutMs, 20000u);
  ASSERT_EQ(start.run(sim), 0);
  EXPECT_EQ(start.telegrams()[0], "ia@A2");
  EXPECT_TRUE(sim.state().initActive);
  EXPECT_EQ(
      Exchange([](ProtoRequest* r, int b) { return StartEndeInitOld(1, 2, r, b); }).built.request.timeoutMs,
      10000u);
  ASSERT_EQ(Exchange([](ProtoRequest* r, int b) { return StartEndeInitS(0x100, 2, r, b); }).run(sim), 0);
  EXPECT_FALSE(sim.state().initActive);

  // Empty fields still send their markers, so the controller receives all three in their order.
  ASSERT_EQ(Exchange([](ProtoRequest* r, int b) { return ProjektKennungSendenS("", "", "", r, b); }).run(sim),
            0);
  EXPECT_EQ(sim.state().identificationSent, "@p@t@N");

  // Characters 5 and 6 give the text length; the line is padded to 6 + n.
  const std::string faults = write("fault_lines.txt", "00011AStoerung\r\n00020003abc\r\nno CR\x04");
  Exchange dialog([&](ProtoRequest* r, int b) { return SendeStoermDialogmS(faults, r, b); });
  ASSERT_EQ(dialog.run(sim), 0);
  // The first line has 1A, hexadecimal 26, so it is padded to 6 + 26 = 32 characters. The second
  // has 00 and shrinks to 6. The last text has no CR and adds nothing.
  ASSERT_EQ(sim.state().faultDialog.size(), 32u + 6u);
  EXPECT_EQ(sim.state().faultDialog.substr(0, 14), "00011AStoerung");
  EXPECT_EQ(sim.state().faultDialog.substr(32), "000200");  // longer than 6 + n: cut
  EXPECT_EQ(Exchange([&](ProtoRequest* r, int b) {
              return SendeStoermDialogmS((dir / "none").string(), r, b);
            }).built.buildCode,
            138);
}

TEST_F(InitFiles, ProcessMaskBlocksAndAMissingEtx) {
  SimController sim;
  // Mask text is not a command the simulator knows, so it has to accept any telegram here.
  sim.state().acceptAnyTelegram = true;
  // ETX closes a block and the final 0x04 the file; CR and LF are dropped and a zero byte becomes
  // a space. The literals are split because \x03 directly before B2 or C3 would take those
  // characters as hex digits, and the length 15 keeps the embedded zero.
  const std::string good = write("three_blocks.msk", std::string("A1\r\nx\x03"
                                                                 "B2\0y\x03"
                                                                 "C3\x03\x04",
                                                                 15));
  Exchange mask([&](ProtoRequest* r, int b) { return SendeProzessMaskeS(good, r, b); });
  ASSERT_EQ(mask.run(sim), 0);
  EXPECT_EQ(mask.telegrams(), (std::vector<std::string>{"A1x", "B2 y", "C3"}));
  // A retry starts with the first block again.
  ASSERT_EQ(mask.run(sim), 0);
  EXPECT_EQ(mask.telegrams().size(), 3u);

  const std::string cut = write("last_block_without_etx.msk",
                                "A1\x03"
                                "B2");
  Exchange broken([&](ProtoRequest* r, int b) { return SendeProzessMaskeS(cut, r, b); });
  // The missing ETX is noticed only when the second block is due, so the first one has already
  // gone out.
  EXPECT_EQ(broken.run(sim), 140);
  EXPECT_EQ(broken.telegrams(), std::vector<std::string>{"A1"});
  EXPECT_EQ(Exchange([&](ProtoRequest* r, int b) {
              return SendeProzessMaskeS((dir / "none").string(), r, b);
            }).built.buildCode,
            139);
}

}  // namespace
}  // namespace iflib::selvar
