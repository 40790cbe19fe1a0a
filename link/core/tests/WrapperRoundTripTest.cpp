// Every request wrapper through the link, the serial library and the
// in-process simulator: what the caller gets back in its result buffer or
// list, where the controller ends up, and how groups are queued.

#include <QTemporaryDir>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "iflib/contract/ProtoResult.h"
#include "iflib/tests/support/SampleDefinitions.h"
#include "link/core/LinkConstants.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/progdir/ProgramFolder.h"
#include "records/AufzeichnungsKanalDef.h"
#include "records/AufzeichnungsVorgabe.h"
#include "records/GleichlaufDaten.h"
#include "records/KurvenDaten.h"
#include "records/ParamDefEintrag.h"
#include "tools/kvxsim/SimPayload.h"

namespace ctrllink::testing {
namespace {

using Hwnd = platform::msg::Hwnd;

using ::testing::sampleVariable;

// The caller has to keep the returned pointer: the record lists below hold only the raw address,
// so the entry must live until its requests have completed.
std::unique_ptr<ParamDefEintrag> definition(int number, const char* value) {
  return ::testing::sampleRDefinition(number, value);
}

// x grows by 0.5 and y alternates between 2.125 and -1.25, so neighbouring points differ and a
// shifted fetch shows. Point 1 is (0.5, -1.25), the one the point fetch is checked against. The
// values are exact in binary, so a round trip loses nothing.
KurvenDaten curve(int points) {
  KurvenDaten c;
  for (int i = 0; i < points; ++i) c.points.push_back({0.5 * i, i % 2 ? -1.25 : 2.125, 0});
  return c;
}

// Bytes as the controller sends them, read as a host word.
std::uint32_t wireWord(std::uint32_t w) { return __builtin_bswap32(w); }

class WrapperRoundTripTest : public LinkFixture {
 protected:
  // The simulator gets its starting state before a test connects. The status byte 0x21 and the
  // line number 77 are the values the status and NC line cases expect back, and flag word 40
  // starts at 0 so that writing its lowest bit must give exactly 1.
  void SetUp() override {
    link_->SetTextFileLocator([] { return std::string(SUITE_PROG_DIR) + "/d_selvar.txt"; });
    sim_.state().statusBytes[0] = 0x21;
    sim_.state().ncLines = {77};
    sim_.state().flagWords[{40, 0}] = 0;
    // The parameters the tests write and read: a controller refuses others.
    for (const auto& key : {std::pair<std::uint16_t, std::uint32_t>{0x12, 0x1000}, {13, 0x2000}, {7, 0x10}})
      sim_.state().parameters[key] = 0.0;
  }

  // Runs the queue until `message` has completed, then a little further so
  // that a second completion would show.
  std::vector<Received> runUntilDone(std::uint32_t message) {
    // The loop gives up after 3000 rounds of 100 ms on the manual clock, which is 300 simulated
    // seconds. The result is then empty and the caller's comparison fails instead of hanging.
    // Checking again after pump() keeps the clock still once the completion is there.
    for (int i = 0; i < 3000 && target_.only(message).empty(); ++i) {
      pump();
      if (target_.only(message).empty()) clock_.advance(100);
    }
    // Only posted events are delivered here and the clock stays where it is, so this catches a
    // duplicate that is already waiting, not one that still needs a timer to run out.
    pump();
    return target_.only(message);
  }

  std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }
  // A file that does not exist reads as an empty string, so a fetch that wrote nothing fails at
  // the content comparison.
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The stream is a temporary and closes at the end of its statement, so the bytes are on disk
  // before the path is handed out.
  std::string writeFile(const char* name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
    return path(name);
  }
  // A code file of whole armoured groups, as the compiler writes it.
  static std::string code(std::size_t chars) {
    // Seven raw bytes become eight armoured characters: code(2048) starts from 256 groups, 1792
    // raw bytes. A count that is no multiple of 8 is rounded down to whole groups.
    std::string raw(chars / 8 * 7, '\0');
    // As 13 is odd, the pattern repeats only every 256 bytes, which makes most lost or swapped
    // pieces visible when the program is compared.
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<char>(i * 13 + 5);
    return tools::kvxsim::armour(raw);
  }

  QTemporaryDir dir_;
  Recorder target_{&clock_};
};

// All cases share one connection and one simulator, and many depend on what an earlier one left
// behind, so they cannot be reordered or run alone. The lambdas capture the locals by reference.
// Buffers, lists and records are therefore declared before the table and stay alive until the last
// completion.
TEST_F(WrapperRoundTripTest, EveryWrapperDeliversItsResult) {
  ASSERT_EQ(connect(), 0);
  auto& sim = sim_.state();
  sim.values['R'][1][1] = {"0", false};  // the controller holds parameter 1 of set 1

  // The simulator files the first variable under 0x12, the low 16 bits of 0x10012, which is why
  // SetUp() creates the key {0x12, 0x1000} and the write is checked there.
  AufzeichnungsKanalDef a = sampleVariable(0x10012, 0x1000), b = sampleVariable(13, 0x2000, 1);
  iflib::ProtoKanalListe parameters = {&a, &b};
  AufzeichnungsKanalDef flag = sampleVariable(40, 1);
  flag.bitMask = 0x1;
  iflib::ProtoKanalListe flags = {&flag};
  // The filler makes an untouched word recognisable. The flag request is told of two words only,
  // so the third must still hold the filler afterwards.
  std::uint32_t words[3] = {0xEEEEEEEE, 0xEEEEEEEE, 0xEEEEEEEE};

  // Different point counts, 4 and 3, let the definition fetch show whether the curves came back in
  // their order.
  KurvenDaten sent[2] = {curve(4), curve(3)};
  KurvenDaten got[2];

  AufzeichnungsVorgabe setup;
  for (int k = 0; k < 2; ++k)
    setup.channelRefs.push_back(sampleVariable(100 + k, 0x4000 + k, static_cast<std::int8_t>(k)));
  setup.channelCount = 2;
  setup.divider = 3;
  AufzeichnungsStatus recordingStatus = -1;
  AufzeichnungsErgebnis recording;

  std::vector<std::uint8_t> table(2996);
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(i * 7);
  // The first four bytes read 00 00 02 F4, high byte first: 2 * 256 + 244 = 756. They overwrite
  // the fill pattern, so this has to come after the loop above.
  table[0] = table[1] = 0;  // header length 756, controller order
  table[2] = 0x02;
  table[3] = 0xF4;
  // A table the controller takes: a bus type, blocks of at most four
  // entries whose lengths add up, a bus name.
  table[6] = 2;
  // Eight blocks start at 84, 168 and so on up to 672. In the first one byte 87 holds 97 from the
  // pattern, and 97 % 5 leaves 2 entries. Their lengths at 99 and 117 become 181 % 16 = 5 and 51 %
  // 16 = 3, so byte 86 gets the sum 8. Four entries of at most 15 give 60, which fits the byte.
  for (std::size_t block = 84; block < 756; block += 84) {
    table[block + 3] %= 5;
    unsigned sum = 0;
    for (std::size_t k = 0; k < table[block + 3]; ++k) sum += table[block + 12 + 18 * k + 3] %= 16;
    table[block + 2] = static_cast<std::uint8_t>(sum);
  }
  table[756] = 'P';
  std::vector<std::uint8_t> tableBack(2996);

  std::string syncBlock;
  // The block starts with its own length, 764, in four bytes, followed by 256 in two, which the
  // fetch must return as the version. The resize pads with zeros, and replacing six bytes by the
  // six letters of the name keeps the length. The zero after the name ends the string.
  tools::kvxsim::putBe(syncBlock, 764, 4);
  tools::kvxsim::putBe(syncBlock, 256, 2);
  syncBlock.resize(764, '\0');
  syncBlock.replace(184, 6, "Presse");
  sim.syncRun = syncBlock;
  GleichlaufDaten sync{};

  const std::string program = code(2048), archive(900, 'z');
  const std::string cod = writeFile("B.cod", program), zip = writeFile("B.zip", archive);
  auto fl = definition(1, "12.5");
  iflib::ProtoRecordList definitions = {fl.get()};
  std::uint32_t fetched[2] = {}, definitionCount = 0;

  std::uint8_t status[kStatusBufferBytes] = {};
  char identification[128] = {};
  std::uint32_t ncLine[2] = {0, 0xEEEEEEEE};
  std::uint32_t presence = 0xEEEEEEEE;

  // `queue` gets the target window and the message number to complete with. `check` runs only
  // after the completion was seen, as the result buffers are not filled before that.
  struct Case {
    const char* name;
    std::function<int(Hwnd, std::uint32_t)> queue;
    std::function<void()> check;
  };
  // In order: what one request writes, a later one reads back.
  const Case cases[] = {
      {"StatusHolen",
       [&](Hwnd w, std::uint32_t m) { return link_->StatusHolen(w, m, status, sizeof status, 0); },
       [&] {
         EXPECT_EQ(status[1], 4);
         EXPECT_EQ(status[2], 0x21);
       }},
      {"ProjektKennungHolen",
       [&](Hwnd w, std::uint32_t m) {
         // The buffer was zeroed, so the text stays terminated if the answer is shorter than the
         // buffer. Only the first eleven characters are compared.
         return link_->ProjektKennungHolen(w, m, identification, sizeof identification, 0, 1);
       },
       [&] { EXPECT_EQ(std::string(identification).substr(0, 11), "@a1@tKVX40-"); }},
      {"HoleAktuelleNCZeile",
       [&](Hwnd w, std::uint32_t m) { return link_->HoleAktuelleNCZeile(w, m, ncLine, 1, 1, 0); },
       [&] {
         EXPECT_EQ(ncLine[0], 77u);
         // The second word must keep its filler, which shows that nothing is written past the
         // first.
         EXPECT_EQ(ncLine[1], 0xEEEEEEEEu);
       }},
      {"PruefenObSteuerungVorhanden",
       [&](Hwnd w, std::uint32_t m) { return link_->PruefenObSteuerungVorhanden(w, m, 1, &presence); },
       [&] { EXPECT_EQ(presence, 1u); }},
      {"SoftwareReset", [&](Hwnd w, std::uint32_t m) { return link_->SoftwareReset(w, m, 0); },
       [&] {
         EXPECT_EQ(sim.resets, 1);
         sim.quietPolls = 0;  // restarted before the next request
       }},
      {"ParameterSchreiben",
       [&](Hwnd w, std::uint32_t m) { return link_->ParameterSchreiben(w, m, a, 2.5, 0); },
       [&] {
         // The inner parentheses are needed: without them the preprocessor would split the macro
         // argument at the comma between the braces.
         EXPECT_EQ((sim.parameters[{0x12, 0x1000}]), 2.5);
       }},
      {"ParaListeSchreiben",
       [&](Hwnd w, std::uint32_t m) {
         return link_->ParaListeSchreiben(w, m, iflib::ProtoKanalListe{&b}, std::vector<double>{-0.75}, 0);
       },
       [&] {
         EXPECT_EQ((sim.parameters[{13, 0x2000}]), -0.75);
       }},
      {"ParameterLesen",
       [&](Hwnd w, std::uint32_t m) { return link_->ParameterLesen(w, m, parameters, 1, 0); },
       [&] {
         // Both numbers come from the two write cases before this one, the single write for `a`
         // and the list write for `b`.
         EXPECT_EQ(a.value, 2.5);
         EXPECT_EQ(b.value, -0.75);
         EXPECT_FALSE(sim.registeredParameters.empty());  // the register flag reached the builder
       }},
      {"EAMerkerSchreiben",
       [&](Hwnd w, std::uint32_t m) { return link_->EAMerkerSchreiben(w, m, flag, 1, 0); },
       [&] {
         EXPECT_EQ((sim.flagWords[{40, 0}]), 1u);
       }},
      {"SetzenEinAusSchalten",
       [&](Hwnd w, std::uint32_t m) { return link_->SetzenEinAusSchalten(w, m, 1, 0); },
       [&] { EXPECT_TRUE(sim.outputsOn); }},
      {"EAMerkerLesen",
       [&](Hwnd w, std::uint32_t m) { return link_->EAMerkerLesen(w, m, flags, words, 2, 0, 0); },
       [&] {
         EXPECT_NE(words[0], 0u);  // outputs on
         // Flag words arrive in the controller's byte order. On a little-endian host the 1 is read
         // as 0x01000000, and wireWord() turns it back.
         EXPECT_EQ(wireWord(words[1]), 1u);
         EXPECT_EQ(words[2], 0xEEEEEEEEu);  // never beyond the words given
       }},
      {"KurvenSenden", [&](Hwnd w, std::uint32_t m) { return link_->KurvenSenden(w, m, 0, sent, 2, 0); },
       [&] { EXPECT_EQ(sim.curves.size(), 2u); }},
      {"KurvenDefHolen", [&](Hwnd w, std::uint32_t m) { return link_->KurvenDefHolen(w, m, got, 2, 0); },
       [&] {
         EXPECT_EQ(got[0].controllerPointCount, 4);
         EXPECT_EQ(got[1].controllerPointCount, 3);
         // The definition fetch delivers only the counts. The caller has to make room for that
         // many points before the next case fetches them into the same curves.
         for (KurvenDaten& c : got) c.points.resize(static_cast<std::size_t>(c.controllerPointCount));
       }},
      {"KurvenDefPunkteHolen",
       [&](Hwnd w, std::uint32_t m) { return link_->KurvenDefPunkteHolen(w, m, got, 2, 0); },
       [&] {
         ASSERT_EQ(got[1].points.size(), 3u);
         // Walking there with std::next asks no more of the point container than an iterator. The
         // assertion above makes sure that a second element exists.
         const KurvenPunkt& second = *std::next(got[1].points.begin());
         EXPECT_DOUBLE_EQ(second.x, 0.5);
         EXPECT_DOUBLE_EQ(second.y, -1.25);
       }},
      {"IniAufzeichnung", [&](Hwnd w, std::uint32_t m) { return link_->IniAufzeichnung(w, m, setup, 0); },
       [&] { EXPECT_FALSE(sim.recordingSetup.empty()); }},
      {"HoleStatusAuf",
       [&](Hwnd w, std::uint32_t m) { return link_->HoleStatusAuf(w, m, &recordingStatus, 0); },
       [&] {
         EXPECT_EQ(recordingStatus, 1);
         sim.recordingStatus = '3';  // the recording has finished
       }},
      {"HoleEinstellAuf",
       [&](Hwnd w, std::uint32_t m) { return link_->HoleEinstellAuf(w, m, &recording, 0); },
       [&] {
         EXPECT_EQ(recording.channelCount, 2);
         // A failed ASSERT leaves only this lambda, not the test, so the loop would go on to the
         // data fetch without the space prepared below.
         ASSERT_EQ(recording.valuesPerChannel, 120);
         recording.channels.assign(2, {});
         // The data fetch needs two channels of 120 values already in place. The -9.0 marks values
         // that it did not overwrite.
         for (auto& c : recording.channels) c.values.assign(120, -9.0);
       }},
      {"HoleDatenAuf", [&](Hwnd w, std::uint32_t m) { return link_->HoleDatenAuf(w, m, &recording, 0); },
       [&] {
         ASSERT_EQ(recording.channels.size(), 2u);
         // The last value of the last channel proves that the fetch filled the space to its end.
         EXPECT_EQ(recording.channels[1].values[119], 1119.0);
       }},
      {"AufzeichEnde", [&](Hwnd w, std::uint32_t m) { return link_->AufzeichEnde(w, m, 0); },
       [&] { EXPECT_EQ(sim.recordingStatus, '0'); }},
      {"BustabelleSenden",
       [&](Hwnd w, std::uint32_t m) { return link_->BustabelleSenden(w, m, table.data(), 2996, 0, 0); },
       [&] { EXPECT_EQ(sim.busTable.size(), 2996u); }},
      {"BustabelleHolen",
       [&](Hwnd w, std::uint32_t m) { return link_->BustabelleHolen(w, m, tableBack.data(), 2996, 0); },
       [&] { EXPECT_EQ(tableBack, table); }},
      {"GleichlaufEinstellungenHolen",
       [&](Hwnd w, std::uint32_t m) { return link_->GleichlaufEinstellungenHolen(w, m, &sync, 0); },
       [&] {
         EXPECT_EQ(sync.version, 256);
         EXPECT_STREQ(sync.master, "Presse");
       }},
      {"RMWerteSenden",
       [&](Hwnd w, std::uint32_t m) { return link_->RMWerteSenden(w, m, "R", definitions, "PROG1", 1, 0); },
       [&] {
         EXPECT_EQ(sim.values['R'][1][1].text, "12.5");
         // Resetting the entry makes the next case prove its fetch: the 12.5 can then come only
         // from the controller.
         std::strcpy(fl->value, "0");
       }},
      {"RMWerteHolen",
       [&](Hwnd w, std::uint32_t m) { return link_->RMWerteHolen(w, m, "R", definitions, "PROG1", 1, 0); },
       [&] { EXPECT_STREQ(fl->value, "12.5"); }},
      {"SendeNCProgramm",
       [&](Hwnd w, std::uint32_t m) {
         return link_->SendeNCProgramm(w, m, cod, definitions, "PROG1", 2, 1, 1, 0, zip);
       },
       [&] {
         EXPECT_EQ(sim.ncPrograms['0'].code, program);
         EXPECT_EQ(sim.ncPrograms['0'].archive, archive);
         EXPECT_EQ(sim.definitions['R'].size(), 1u);
       }},
      {"HoleNCProgrammZip",
       [&](Hwnd w, std::uint32_t m) {
         return link_->HoleNCProgrammZip(w, m, path("F.cod"), path("F.zip"), path("F.fhr"), fetched, 2,
                                         &definitionCount, 1);
       },
       [&] {
         EXPECT_EQ(read(path("F.cod")), program);
         EXPECT_EQ(read(path("F.zip")), archive);
         // The two sizes are those of the files sent before: 2048 characters of code and 900 bytes
         // of archive. The count of 1 is the single definition that went with them.
         EXPECT_EQ(fetched[0], 2048u);
         EXPECT_EQ(fetched[1], 900u);
         EXPECT_EQ(definitionCount, 1u);
       }},
  };
  // Each case gets a number of its own, the first one 0x501, so a late completion of one request
  // cannot pass for that of the next.
  std::uint32_t message = 0x500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++message;
    // A request that is not queued ends the whole test, since later cases read back what it should
    // have written.
    ASSERT_EQ(c.queue(target_.hwnd(), message), 0);
    // One completion each, groups included: the group's first request
    // reports only an error.
    EXPECT_EQ(runUntilDone(message), (std::vector<Received>{{message, 0, 0}}));
    c.check();
  }
  EXPECT_EQ(link_->QueuedCount(), 0u);
  // Curves, bus table and NC program asked before they overwrote anything.
  EXPECT_EQ(ui_.questions.size(), 3u);
}

TEST_F(WrapperRoundTripTest, GroupsQueueBehindSinglesAndAnOlderLibraryUsesItsOwnExports) {
  ASSERT_EQ(connect(1, "selvar_alt.dll"), 0);
  const std::string cod = writeFile("A.cod", code(1024));
  auto fl = definition(1, "5");
  iflib::ProtoRecordList definitions = {fl.get()};
  AufzeichnungsKanalDef a = sampleVariable(7, 0x10);
  // Both queued before the queue runs: the single request goes first.
  ASSERT_EQ(link_->SendeNCProgramm(target_.hwnd(), 0x510, cod, definitions, "PROG1", 0, 1, 0, 0, ""), 0);
  ASSERT_EQ(link_->ParameterSchreiben(target_.hwnd(), 0x511, a, 1.0, 0), 0);
  // The NC program group counts as two entries, the program and its definitions, and the parameter
  // write is the third.
  EXPECT_EQ(link_->QueuedCount(), 3u);
  EXPECT_EQ(runUntilDone(0x510), (std::vector<Received>{{0x510, 0, 0}}));
  // No further wait is needed: the single request ran first, so it had completed by the time the
  // group did.
  EXPECT_EQ(target_.only(0x511), (std::vector<Received>{{0x511, 0, 0}}));

  std::string order;  // first letter of each telegram, repeats folded
  // Several telegrams in a row with the same first letter count once, so v, n, n, f becomes "vnf"
  // and the number of program blocks does not matter.
  for (const std::string& t : sim_.state().telegrams)
    if (order.empty() || order.back() != t[0]) order += t[0];
  EXPECT_EQ(order, "vnf");  // parameter, NC program blocks, definitions

  // The older build has no NC fetch: nothing is queued.
  std::uint32_t result[2], count;
  EXPECT_EQ(
      link_->HoleNCProgrammZip(target_.hwnd(), 0x512, path("F.cod"), "", path("F.fhr"), result, 2, &count, 1),
      LinkResult::kNoExport);
  EXPECT_EQ(link_->QueuedCount(), 0u);
}

TEST_F(WrapperRoundTripTest, AGroupIsQueuedWholeOrNotAtAll) {
  ASSERT_EQ(connect(), 0);
  const std::string cod = writeFile("A.cod", code(1024));
  auto fl = definition(1, "5");
  iflib::ProtoRecordList definitions = {fl.get()};
  struct Case {
    const char* name;
    std::string program;
    int definitionMode;
    int code;
  } const cases[] = {
      {"program build fails", cod + "x", 0, 109},
      {"definitions build fails", cod, 4, 165},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(link_->SendeNCProgramm(target_.hwnd(), 0x520, c.program, definitions, "P", c.definitionMode, 1,
                                     0, 0, ""),
              c.code)
        << c.name;
    EXPECT_EQ(link_->QueuedCount(), 0u) << c.name;
  }

  // A library with the NC send but without its definitions send: 6, and
  // no warning question for a group that cannot be queued.
  link_->CloseLink();
  // The library is named without a path, so the program folder has to be switched before
  // connecting.
  platform::setProgramFolder(LINK_PROBE_PROG);
  ASSERT_EQ(connect(1, "probe.dll"), 0);
  ui_.questions.clear();
  EXPECT_EQ(link_->SendeNCProgramm(target_.hwnd(), 0x520, cod, definitions, "P", 0, 1, 0, 0, ""),
            LinkResult::kNoExport);
  EXPECT_TRUE(ui_.questions.empty());
  EXPECT_EQ(link_->QueuedCount(), 0u);
}

}  // namespace
}  // namespace ctrllink::testing
