/*
 * Drives the parameter requests for the kinds R and M through build, transfer and reply parsing. A
 * lambda binds the arguments of a request function, Exchange builds the request from it, and the
 * reply comes either from a SimController or as handwritten text through runCrafted. Fetched
 * values are written straight into the records of the list passed in, while fetched definitions go
 * to a file that is loaded again as a table. The last test covers the functions ending in Old,
 * whose telegrams have another layout.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "iflib/contract/ProtoResult.h"
#include "iflib/selvar/RmRequests.h"
#include "iflib/tests/support/SampleDefinitions.h"
#include "iflib/tests/support/SimExchange.h"
#include "records/CParamDefTabelle.h"
#include "platform/testing/TempFolder.h"

namespace iflib::selvar {
namespace {

namespace fs = std::filesystem;
using testing::Exchange;
using tools::kvxsim::SimController;

// Mark '1' sets the bit 0x80 in one byte of the definition sent. Mark '2' keeps a record out of
// the newer definition telegram, though not out of the older value telegram.
std::unique_ptr<ParamDefEintrag> record(int number, const char* value, char mark = '0') {
  return ::testing::sampleRDefinition(number, value, mark);
}

// A string record here has a maximum of 10 characters. On the wire that limit appears as
// hexadecimal 000A, and a reply with 11 characters ends with code 148.
std::unique_ptr<ParamDefEintrag> stringRecord(int number, const char* text) {
  auto r = record(number, "");
  std::strcpy(r->type, "ST");
  r->format = 10;
  r->stringValue.Allocate(10);
  r->stringValue.SetText(text);
  return r;
}

class RmRequests : public ::testing::Test {
 protected:
  // Must stay above dir: members are initialised in the order of their declaration, and dir takes
  // its path from tmp.
  suite::testing::TempFolder tmp{"selvar_rm"};
  fs::path dir = tmp.path();
};

TEST_F(RmRequests, ValuesAndDefinitionsRoundTrip) {
  SimController sim;
  auto fl = record(1, "12.5", '1'), st = stringRecord(2, "abc"), skipped = record(3, "9", '2');
  // The list holds bare pointers while the unique_ptr variables keep ownership, so the records
  // must outlive the requests that use the list.
  RecordList list = {fl.get(), st.get(), skipped.get()};
  Exchange defs([&](ProtoRequest* r, int b) { return RMDefSendenS("R", list, "PROG1", 1, 2, r, b); });
  EXPECT_EQ(defs.built.request.flags, 0x0C);
  EXPECT_EQ(defs.built.request.timeoutMs, 30000u);
  ASSERT_EQ(defs.run(sim), 0);
  const std::string sent = defs.telegrams()[0];
  EXPECT_EQ(sent.substr(0, 17), "f0        PROG102");
  // The byte after F2 is 0xB0 for mark '1', against 0x30 for mark '0' below, a difference of 0x80.
  // The literal is split because the hex escape would otherwise swallow the digit 0 that follows.
  EXPECT_NE(sent.find("R00108Vorschub031FLF2\xB0"
                      "0-10 100.5 12.5"),
            std::string::npos);
  // In place of a minimum and a maximum the string record carries 000A, its maximum length, and
  // 0003, the length of abc, both in hexadecimal.
  EXPECT_NE(sent.find("R00208Vorschub031ST000A2\x30"
                      "00003abc"),
            std::string::npos);
  EXPECT_EQ(sent.find("R003"), std::string::npos);  // transfer mark 2 stays home

  std::strcpy(fl->value, "-3.25");
  st->stringValue.SetText("xyz");
  ASSERT_EQ(
      Exchange([&](ProtoRequest* r, int b) { return RMWerteSendenS("R", list, "PROG1", 1, r, b); }).run(sim),
      0);
  std::strcpy(fl->value, "0");
  st->stringValue.SetText("");
  Exchange fetch([&](ProtoRequest* r, int b) { return RMWerteHolenS("R", list, "PROG1", 1, r, b); });
  // 15 characters of head (R, the set digit, a 13-character name), 4 of framing and 4 per record,
  // a blank and three digits. The record with mark 2 is counted too.
  EXPECT_EQ(fetch.built.size, 4 * 3 + 19);
  ASSERT_EQ(fetch.result(&list, 3).run(sim), 0);
  EXPECT_STREQ(fl->value, "-3.25");
  EXPECT_EQ(fl->changed, 1);
  EXPECT_STREQ(st->stringValue.GetText(), "xyz");
  EXPECT_STREQ(skipped->value, "9");

  const std::string path = (dir / "P.fhr").string();
  std::uint32_t count = 0;
  ASSERT_EQ(Exchange([&](ProtoRequest* r, int b) { return RMDefHolenS("R", 1, path, r, b); })
                .result(&count, 1)
                .run(sim),
            0);
  EXPECT_EQ(count, 2u);
  CParamDefTabelle table;
  ASSERT_EQ(table.Load(path), 0);
  const ParamDefEintrag* a = table.Find(1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->format, 'E');  // travels as "F"
  EXPECT_EQ(a->number, 48);
  EXPECT_EQ(a->transferMark, '1');
  EXPECT_STREQ(a->controllerText, "Vorschub");
  EXPECT_STREQ(a->minText, "-10");
  EXPECT_STREQ(a->maxText, "100.5");
  EXPECT_STREQ(a->value, "12.5");  // the definition as it was sent
  EXPECT_STREQ(a->text, "R001");
  const ParamDefEintrag* b = table.Find(2);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->IsString());
  EXPECT_STREQ(b->stringValue.GetText(), "abc");
}

TEST_F(RmRequests, MachineDataHeadsAndACommaReply) {
  auto fl = record(7, "1");
  RecordList list = {fl.get()};
  Exchange fetch([&](ProtoRequest* r, int b) { return RMWerteHolenS("M", list, "", 2, r, b); });
  EXPECT_EQ(fetch.built.size, 4 + 10);
  fetch.result(&list, 1);
  // Set 2 travels as the digit 1. The blank after the sign is dropped and the comma becomes a
  // point, so "- 2,75" is stored as -2.75.
  ASSERT_EQ(fetch.runCrafted("M1MP0100 007- 2,75"), 0);
  EXPECT_STREQ(fl->value, "-2.75");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(fetch.built.buffer.data()) + 1, 10), "M1MP01 007");

  RecordList none;
  // An empty list is accepted when definitions are sent, unlike when values are fetched, which
  // gives 113. Set 0 is written as X in place of a digit.
  Exchange empty([&](ProtoRequest* r, int b) { return RMDefSendenS("M", none, "", 0, 0, r, b); });
  ASSERT_EQ(empty.built.buildCode, 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(empty.built.buffer.data()) + 1, 8), "dXMP0X00");
  // A name longer than 13 characters is cut.
  Exchange longName(
      [&](ProtoRequest* r, int b) { return RMWerteHolenS("R", list, "ABCDEFGHIJKLMNOPQRST", 0, r, b); });
  EXPECT_EQ(std::string(reinterpret_cast<char*>(longName.built.buffer.data()) + 1, 15), "RXABCDEFGHIJKLM");
}

// Values in the exponent form are numbers like any other, in both kinds.
TEST_F(RmRequests, ValuesWithAnExponentAreRead) {
  auto first = record(7, "1"), second = record(8, "1");
  RecordList list = {first.get(), second.get()};
  Exchange fetch([&](ProtoRequest* r, int b) { return RMWerteHolenS("M", list, "", 2, r, b); });
  fetch.result(&list, 2);
  // The number is the three digits after the blank, so 0071.5E3 splits into 007 and 1.5E3. The
  // second minus in -2e-2 belongs to the exponent and must not end the value.
  ASSERT_EQ(fetch.runCrafted("M1MP0100 0071.5E3 008-2e-2"), 0);
  EXPECT_STREQ(first->value, "1.5E3");
  EXPECT_STREQ(second->value, "-2e-2");

  SimController sim;
  sim.state().values['R'][1][7] = {"0", false};  // the controller holds both parameters of set 1
  sim.state().values['R'][1][8] = {"0", false};
  std::strcpy(first->value, "2.5E+2");
  ASSERT_EQ(
      Exchange([&](ProtoRequest* r, int b) { return RMWerteSendenS("R", list, "PROG1", 1, r, b); }).run(sim),
      0);
  std::strcpy(first->value, "0");
  Exchange back([&](ProtoRequest* r, int b) { return RMWerteHolenS("R", list, "PROG1", 1, r, b); });
  ASSERT_EQ(back.result(&list, 2).run(sim), 0);
  EXPECT_STREQ(first->value, "2.5E+2");
}

TEST_F(RmRequests, ErrorCodes) {
  auto fl = record(7, "1");
  auto st = stringRecord(8, "");
  RecordList list = {fl.get()}, strings = {st.get()}, none;
  const std::string path = (dir / "d.fhr").string();
  struct BuildCase {
    const char* name;
    testing::Builder builder;
    int code;
  };
  const BuildCase builds[] = {
      {"empty list", [&](ProtoRequest* r, int b) { return RMWerteHolenS("R", none, "", 1, r, b); }, 113},
      {"bad set for values", [&](ProtoRequest* r, int b) { return RMWerteSendenS("R", list, "", 3, r, b); },
       114},
      {"bad kind for values", [&](ProtoRequest* r, int b) { return RMWerteHolenS("X", list, "", 1, r, b); },
       123},
      {"bad set for definitions", [&](ProtoRequest* r, int b) { return RMDefHolenS("R", 5, path, r, b); },
       126},
      {"bad kind for definitions",
       [&](ProtoRequest* r, int b) { return RMDefSendenS("Q", list, "", 1, 0, r, b); }, 127},
      {"bad definition mode", [&](ProtoRequest* r, int b) { return RMDefSendenS("R", list, "", 1, 4, r, b); },
       165},
  };
  // These codes come from building alone, with no controller involved. Values and definitions have
  // separate codes for the same mistake, such as 123 and 127 for a bad kind.
  for (const BuildCase& c : builds) EXPECT_EQ(Exchange(c.builder).built.buildCode, c.code) << c.name;
  EXPECT_EQ(
      Exchange([&](ProtoRequest* r, int b) { return RMWerteHolenS("X", list, "", 1, r, b); }).built.size, 1);

  struct ReplyCase {
    const char* name;
    RecordList* records;
    std::string reply;
    int code;
  };
  // -1234567890123456 has 17 characters with its sign, and 000B announces 11 characters where the
  // record allows 10.
  const ReplyCase replies[] = {
      {"other number", &list, "M1MP0100 008 1", 124},
      {"value of 17 characters", &list, "M1MP0100 007-1234567890123456", 125},
      {"reply of another kind", &list, "X1MP0100 007 1", 123},
      {"string longer than its maximum", &strings, "M1MP0100 008000Babcdefghijk", 148},
  };
  for (const ReplyCase& c : replies) {
    Exchange e([&](ProtoRequest* r, int b) { return RMWerteHolenS("M", *c.records, "", 2, r, b); });
    EXPECT_EQ(e.result(c.records, 1).runCrafted(c.reply), c.code) << c.name;
  }
  const std::string entry = "M00708Vorschub031FLF200";
  // Lengths are hexadecimal: 11 announces the 17 letters from a to q. In the string case 0002 is
  // the maximum and 0003 the length of abc, hence 151.
  const ReplyCase definitionReplies[] = {
      {"controller text of 17", nullptr, "D0      M00711abcdefghijklmnopq031FLF200-1 2 3", 150},
      {"string beyond its maximum", nullptr, "D0      M00708Vorschub031ST00022000003abc", 151},
      {"minimum too long", nullptr, "D0      " + entry + "12345678901234567 1 1", 152},
      {"maximum too long", nullptr, "D0      " + entry + "1 12345678901234567 1", 153},
      {"value too long", nullptr, "D0      " + entry + "1 1 -1234567890123456", 154},
      {"entry of another kind", nullptr, "D0      X007", 127},
  };
  for (const ReplyCase& c : definitionReplies) {
    std::uint32_t count = 0;
    Exchange e([&](ProtoRequest* r, int b) { return RMDefHolenS("M", 1, path, r, b); });
    EXPECT_EQ(e.result(&count, 1).runCrafted(c.reply), c.code) << c.name;
    EXPECT_FALSE(fs::exists(path)) << c.name;  // written only after a whole reply
  }
  std::uint32_t count = 0;
  // The parent folder is never created, so a well-formed reply gets as far as writing the file and
  // fails there with 156.
  const std::string unwritable = (dir / "missing" / "d.fhr").string();
  Exchange e([&](ProtoRequest* r, int b) { return RMDefHolenS("M", 1, unwritable, r, b); });
  EXPECT_EQ(e.result(&count, 1).runCrafted("D0      " + entry + "1 2 3"), 156);
}

TEST_F(RmRequests, OlderBuildSendsStringRecordsAsText) {
  SimController sim;
  sim.state().olderFirmware = true;
  for (int n : {1, 3}) sim.state().values['R'][1][n] = {"0", false};
  sim.state().values['R'][1][2] = {"", true};
  auto fl = record(1, "5"), st = stringRecord(2, "Hallo"), skipped = record(3, "9", '2');
  RecordList list = {fl.get(), st.get(), skipped.get()};
  Exchange values([&](ProtoRequest* r, int b) { return RMWerteSendenOld("R", list, "P", 1, r, b); });
  // The size is an upper bound: 21 for head and framing plus 20 for each record, although the
  // three entries checked below take only 19 characters.
  EXPECT_EQ(values.built.size, 21 + 3 * 20);
  ASSERT_EQ(values.run(sim), 0);
  EXPECT_EQ(values.telegrams()[0].substr(17), " 0015 002Hallo 0039");  // every record, as text

  Exchange defs([&](ProtoRequest* r, int b) { return RMDefSendenOld("R", list, "P", 1, r, b); });
  EXPECT_EQ(defs.built.size, 21 + 3 * 81);
  ASSERT_EQ(defs.run(sim), 0);
  EXPECT_EQ(defs.telegrams()[0].substr(0, 17), "f0            P00");
  EXPECT_NE(defs.telegrams()[0].find("R00208Vorschub031ST1200-10 100.5Hallo"), std::string::npos);

  st->stringValue.SetText("");
  Exchange fetch([&](ProtoRequest* r, int b) { return RMWerteHolenOld("R", list, "P", 1, r, b); });
  // All digits behind the separator are the number; a string record takes the text.
  ASSERT_EQ(fetch.result(&list, 3).runCrafted("R0            P00 1-5 0002-42 3-9"), 0);
  // The reply splits into 1 with -5, 0002 with -42 and 3 with -9, so the count of digits in a
  // number may vary.
  EXPECT_STREQ(st->stringValue.GetText(), "-42");
  EXPECT_STREQ(fl->value, "-5");
  // This form fills the record with mark 2 as well, whereas the newer fetch left it alone.
  EXPECT_STREQ(skipped->value, "-9");
}

}  // namespace
}  // namespace iflib::selvar
