/*
 * Checks parameter, flag and curve requests against a simulated controller whose state the tests
 * set up beforehand and inspect afterwards. Values read from the controller land in the caller's
 * own objects: channel definitions reached through a list of pointers, plain words, or curve
 * records. Curves need two reads in order, definitions first and points second, because the point
 * arrays must already have the size the definitions report. Tables of cases cover errors found
 * while building and errors found in a reply.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <vector>

#include "iflib/contract/ProtoResult.h"
#include "iflib/selvar/CurveRequests.h"
#include "iflib/selvar/ParameterRequests.h"
#include "iflib/tests/support/SampleDefinitions.h"
#include "iflib/tests/support/SimExchange.h"
#include "tools/kvxsim/SimPayload.h"

namespace iflib::selvar {
namespace {

using testing::Exchange;
using tools::kvxsim::SimController;

using ::testing::sampleVariable;

TEST(ParameterRequests, WrittenValuesReadBackAndCyclicReadsUseTheRegisteredList) {
  SimController sim;
  sim.state().parameters[{0x12, 0x1000}] = 0.0;  // a controller refuses parameters it does not have
  sim.state().parameters[{13, 0x2000}] = 0.0;
  AufzeichnungsKanalDef a = sampleVariable(0x10012, 0x1000), b = sampleVariable(13, 0x2000, 1);
  // The list holds pointers, so a read through it fills a.value and b.value directly; both objects
  // must outlive the request.
  KanalDefListe list = {&a, &b};
  ASSERT_EQ(
      Exchange([&](ProtoRequest* r, int build) { return ParameterSchreibenS(a, 2.5, r, build); }).run(sim),
      0);
  // Entries and values are paired by position, and a list with fewer values than entries is
  // refused with 142.
  ASSERT_EQ(Exchange([&](ProtoRequest* r, int build) {
              return ParaListeSchreibenS({&b}, {-0.75}, r, build);
            }).run(sim),
            0);
  EXPECT_EQ((sim.state().parameters[{0x12, 0x1000}]), 2.5);  // low 16 bits of the identifier travel

  Exchange read([&](ProtoRequest* r, int build) { return ParameterLesenS(list, r, build, 1); });
  EXPECT_EQ(read.built.size, 46);
  // The target of the result is the list itself, and the size counts its entries, not bytes.
  read.result(&list, 2);
  ASSERT_EQ(read.run(sim), 0);
  EXPECT_EQ(a.value, 2.5);
  EXPECT_EQ(b.value, -0.75);
  EXPECT_EQ(read.telegrams().at(0).substr(0, 3), "VA3");

  // The next pass of the cyclic request sends only the short telegram.
  sim.state().parameters[{13, 0x2000}] = 4.0;
  ASSERT_EQ(read.run(sim), 0);
  EXPECT_EQ(read.telegrams(), std::vector<std::string>{"VL1"});
  EXPECT_EQ(b.value, 4.0);

  // A controller that forgot the list gets the full list in the same pass.
  sim.state().holdsRegistration = false;
  ASSERT_EQ(read.run(sim), 0);
  // The short telegram is tried first. After the controller refuses it, the full list follows
  // within the same run, so the caller sees success.
  ASSERT_EQ(read.telegrams().size(), 2u);
  EXPECT_EQ(read.telegrams()[0], "VL1");
  EXPECT_EQ(read.telegrams()[1].substr(0, 3), "VA3");
}

TEST(ParameterRequests, FlagWordsAreGroupedAndWrittenBitByBit) {
  SimController sim;
  sim.state().flagWords[{40, 0}] = 0;
  // Flags count from 1, 32 to a word: flag n lies in word (n - 1) / 32, so flags 1 and 32 share
  // word 0 and flag 33 opens word 1.
  sim.state().flagWords[{40, 1}] = 0x80000000u;
  AufzeichnungsKanalDef f1 = sampleVariable(40, 1), f32 = sampleVariable(40, 32),
                        f33 = sampleVariable(40, 33);
  f1.bitMask = 0x1;
  ASSERT_EQ(
      Exchange([&](ProtoRequest* r, int build) { return EAMerkerSchreibenS(f1, 1, r, build); }).run(sim), 0);
  // Switches the outputs on before the read, so the fixed first result word comes back as 1.
  ASSERT_EQ(Exchange([](ProtoRequest* r, int build) { return SetzenEinAusSchalten(1, r, build); }).run(sim),
            0);

  KanalDefListe list = {&f1, &f32, &f33};
  // The filler marks words nobody wrote. The read is offered three of the eight, so the fourth
  // must still hold it.
  std::vector<std::uint32_t> words(8, 0xEEEEEEEE);
  Exchange read([&](ProtoRequest* r, int build) { return EAMerkerLesenS(list, r, build, 0); });
  EXPECT_EQ(read.built.size, 406);
  read.result(words.data(), 3);
  ASSERT_EQ(read.run(sim), 0);
  // Fixed output-switch entry, then flags 1 and 32 share word 0, flag 33 is word 1.
  const std::string payload = tools::kvxsim::unarmour(read.telegrams()[0].substr(3));
  // Three entries for three flags is no coincidence of counting: the output switch, word 0 for two
  // flags, and word 1.
  EXPECT_EQ(tools::kvxsim::getBe(payload, 1, 2), 3u);
  const auto word = [](std::uint32_t w) {  // copied in the byte order received
    return ((w & 0xFF) << 24) | ((w & 0xFF00) << 8) | ((w >> 8) & 0xFF00) | (w >> 24);
  };
  // The controller sends 1 as the bytes 00 00 00 01, which a little-endian host reads as
  // 0x01000000; the helper turns that back into 1.
  EXPECT_EQ(word(words[0]), 1u);
  EXPECT_EQ(word(words[1]), 1u);
  EXPECT_EQ(word(words[2]), 0x80000000u);
  EXPECT_EQ(words[3], 0xEEEEEEEEu);  // never beyond the result size

  // More than 46 flag words get a larger buffer rather than an overrun.
  std::vector<AufzeichnungsKanalDef> many;
  // Steps of 32 give each flag a word of its own, so 60 flags need 60 words and nothing can be
  // grouped.
  for (std::uint32_t i = 0; i < 60; ++i) many.push_back(sampleVariable(41, 32 * i + 1));
  KanalDefListe manyList;
  // Addresses are taken only after the vector is filled, since a growing vector moves its elements
  // and would leave the list with dangling pointers.
  for (auto& e : many) manyList.push_back(&e);
  Exchange big([&](ProtoRequest* r, int build) { return EAMerkerLesenS(manyList, r, build, 0); });
  EXPECT_GT(big.built.size, 406);
  EXPECT_EQ(big.built.buildCode, 0);
}

// The controller refuses a parameter it does not have; the request ends
// with 103 and the NAK reason.
TEST(ParameterRequests, AnUnknownParameterEndsWithTheControllersReason) {
  SimController sim;
  AufzeichnungsKanalDef a = sampleVariable(21, 0x1000);
  KanalDefListe list = {&a};
  Exchange write([&](ProtoRequest* r, int build) { return ParameterSchreibenS(a, 2.5, r, build); });
  EXPECT_EQ(write.run(sim), 103);
  EXPECT_EQ(write.value, 0x12u);
  Exchange read([&](ProtoRequest* r, int build) { return ParameterLesenS(list, r, build, 0); });
  read.result(&list, 1);
  EXPECT_EQ(read.run(sim), 103);
  EXPECT_EQ(read.value, 0x12u);
  // The refused write must not have created the parameter on the controller.
  EXPECT_TRUE(sim.state().parameters.empty());
}

TEST(ParameterRequests, ErrorCodes) {
  KanalDefListe empty;
  AufzeichnungsKanalDef a = sampleVariable(1, 1);
  KanalDefListe one = {&a};
  struct Case {
    const char* name;
    testing::Builder builder;
    const char* reply;  // crafted reply, or nullptr: build error
    int code;
  };
  const Case cases[] = {
      {"empty parameter list", [&](ProtoRequest* r, int b) { return ParameterLesenS(empty, r, b, 0); },
       nullptr, 115},
      {"empty list to write", [&](ProtoRequest* r, int b) { return ParaListeSchreibenS(empty, {}, r, b); },
       nullptr, 142},
      {"fewer values than entries",
       [&](ProtoRequest* r, int b) { return ParaListeSchreibenS(one, {}, r, b); }, nullptr, 142},
      {"empty flag list", [&](ProtoRequest* r, int b) { return EAMerkerLesenS(empty, r, b, 0); }, nullptr,
       111},
      {"parameter reply not armoured", [&](ProtoRequest* r, int b) { return ParameterLesenS(one, r, b, 0); },
       "VA0", 116},
      {"flag reply not armoured", [&](ProtoRequest* r, int b) { return EAMerkerLesenS(one, r, b, 0); }, "VAx",
       112},
  };
  for (const Case& c : cases) {
    Exchange e(c.builder);
    if (c.reply == nullptr) {
      EXPECT_EQ(e.built.buildCode, c.code) << c.name;
      continue;
    }
    std::vector<std::uint32_t> words(4);
    // The parameter read fills a definition list and the flag read fills plain words, so the
    // target has to match the builder of the row.
    e.result(c.code == 116 ? static_cast<void*>(&one) : words.data(), 4);
    EXPECT_EQ(e.runCrafted(c.reply), c.code) << c.name;
  }
}

// Curves with `points` points from (0, 0) in steps of 0.5.
KurvenDaten curve(int points, std::int32_t xTyp = 0, std::int32_t yTyp = 0) {
  KurvenDaten c;
  c.xTyp = xTyp;
  c.yTyp = yTyp;
  // The scales differ with the type, so a scale assigned to the wrong axis or lost on the way
  // shows up.
  c.xUmrech = xTyp == 3 ? 7 : 1.0;
  c.yUmrech = yTyp == 1 ? 3 : 2.5;
  // The steps and both y values are exact in binary and in thousandths, so they survive the
  // transfer unchanged. From two points on, the y range is -1.25 to 2.125.
  for (int i = 0; i < points; ++i) c.points.push_back({0.5 * i, i % 2 ? -1.25 : 2.125, 0});
  return c;
}

// The point read compares these sizes with what the controller sends and ends with 133 when they
// differ, so this has to run between the two reads.
void preparePoints(KurvenDaten* curves, int n) {
  for (int i = 0; i < n; ++i)
    curves[i].points.resize(static_cast<std::size_t>(curves[i].controllerPointCount));
}

TEST(CurveRequests, SentCurvesComeBackWithTheirDefinitionsAndPoints) {
  SimController sim;
  // A curve of a single point is skipped without closing the gap: the third record remains curve
  // 3.
  KurvenDaten sent[3] = {curve(4, 3, 1), curve(1), curve(3, 0, 0)};
  sent[0].eeprom = 1;
  Exchange send([&](ProtoRequest* r, int b) { return KurvenSendenS(0, sent, 3, r, b); });
  EXPECT_EQ(send.built.buildCode, ProtoResult::kWarnCurveSend);
  EXPECT_EQ(send.built.request.flags, 0x0C);
  ASSERT_EQ(send.run(sim), 0);
  ASSERT_EQ(sim.state().curves.size(), 2u);  // the one-point curve is not sent
  // Array index 0 is curve number 1 on the controller. In the count field 0x8000 marks the EEPROM
  // curve and the low bits hold its 4 points.
  EXPECT_EQ(sim.state().curves[1].countField, 0x8004);

  KurvenDaten got[3];
  ASSERT_EQ(Exchange(KurvenDefHolenS).result(got, 3).run(sim), 0);
  EXPECT_EQ(got[0].controllerPointCount, 4);
  EXPECT_EQ(got[2].controllerPointCount, 3);
  preparePoints(got, 3);
  ASSERT_EQ(Exchange(KurvenDefPunkteHolenS).result(got, 3).run(sim), 0);
  // Index 1 is left out because that curve was never sent.
  for (int i : {0, 2}) {
    EXPECT_EQ(got[i].xTyp, sent[i].xTyp);
    EXPECT_EQ(got[i].yTyp, sent[i].yTyp);
    EXPECT_EQ(got[i].xUmrech, i == 0 ? 7.0 : 0.0) << "x scale travels for xTyp 3 only";
    EXPECT_DOUBLE_EQ(got[i].yUmrech, sent[i].yUmrech);
    auto p = sent[i].points.begin();
    for (const KurvenPunkt& q : got[i].points) {
      EXPECT_DOUBLE_EQ(q.x, p->x);
      EXPECT_DOUBLE_EQ(q.y, p->y);
      ++p;
    }
    // The limits are not part of what was sent; they follow from the points, for four points x
    // from 0 to 1.5.
    EXPECT_EQ(got[i].xMin, 0.0);
    EXPECT_EQ(got[i].xMax, sent[i].points.back().x);
    EXPECT_EQ(got[i].yMin, -1.25);
    EXPECT_EQ(got[i].yMax, 2.125);
  }
  EXPECT_EQ(got[0].eeprom, 1);
}

TEST(CurveRequests, PointsRoundHalfAwayAndModeOneSendsTheFirstRecordAsCount) {
  SimController sim;
  KurvenDaten c;
  // Coordinates travel in thousandths. 0.0625 is 62.5 and becomes 63, and its negative becomes
  // -63; 0.0019 is 1.9 and becomes 2, or 1 when truncated.
  c.points = {{0.0625, -0.0625, 0}, {1.0, 0.0019, 0}};
  ASSERT_EQ(Exchange([&](ProtoRequest* r, int b) { return KurvenSendenS(3, &c, 3, r, b); }).run(sim), 0);
  ASSERT_EQ(sim.state().curves.count(3), 1u);
  const auto& pts = sim.state().curves[3].points;
  EXPECT_EQ(pts[0], std::make_pair(63, -63));
  EXPECT_EQ(pts[1].second, 2);
  ASSERT_EQ(Exchange([&](ProtoRequest* r, int b) { return KurvenSendenOld(3, &c, 3, r, b); }).run(sim), 0);
  EXPECT_EQ(sim.state().curves[3].points[1].second, 1);  // the older build truncates
}

TEST(CurveRequests, ErrorCodes) {
  // One point and no points: neither is a curve that can be sent, so the request ends while being
  // built.
  KurvenDaten lonely[2] = {curve(1), curve(0)};
  Exchange none([&](ProtoRequest* r, int b) { return KurvenSendenS(2, lonely, 2, r, b); });
  EXPECT_EQ(none.built.buildCode, ProtoResult::kNoCurveToSend);

  // The curves go straight into the simulator, which allows states that a send would not produce.
  // The points flag selects the point read in place of the definition read.
  struct Case {
    const char* name;
    std::map<int, tools::kvxsim::SimCurve> curves;
    std::uint32_t resultSize;
    bool points;
    int code;
  };
  tools::kvxsim::SimCurve two;
  two.countField = 0x8002;
  two.points = {{0, 0}, {1000, 1000}};
  tools::kvxsim::SimCurve badX = two, badY = two;
  badX.xTyp = 5;
  badY.yTyp = 4;
  // With room for two records, valid curve numbers are 1 and 2. Two curves for an array of one
  // give 132 and not 131, so the surplus is reported ahead of the number that does not fit.
  const Case cases[] = {
      {"EEPROM count 0x8005 reads 5",
       {{1,
         [] {
           tools::kvxsim::SimCurve c;
           c.countField = 0x8005;
           return c;
         }()}},
       2,
       false,
       0},
      {"curve number 0", {{0, two}}, 2, false, 131},
      {"curve number beyond the array", {{3, two}}, 2, false, 131},
      {"more curves than the array", {{1, two}, {2, two}}, 1, false, 132},
      {"point list differs", {{1, two}}, 2, true, 133},
      {"bad xTyp", {{1, badX}}, 2, true, 134},
      {"bad yTyp", {{1, badY}}, 2, true, 135},
  };
  for (const Case& c : cases) {
    SimController sim;
    sim.state().curves = c.curves;
    KurvenDaten got[2];
    // The controller holds two points; three places provoke the mismatch behind 133, and the other
    // rows need the matching size to reach their own error.
    got[0].points.resize(c.code == 133 ? 3 : 2);
    const int code =
        Exchange(c.points ? KurvenDefPunkteHolenS : KurvenDefHolenS).result(got, c.resultSize).run(sim);
    EXPECT_EQ(code, c.code) << c.name;
    if (c.code == 0) {
      EXPECT_EQ(got[0].controllerPointCount, 5) << c.name;
    }
  }
  KurvenDaten got[2];
  EXPECT_EQ(Exchange(KurvenDefHolenS).result(got, 2).runCrafted("KD0"), 130);
}

}  // namespace
}  // namespace iflib::selvar
