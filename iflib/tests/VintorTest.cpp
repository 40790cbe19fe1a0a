// The CANopen library frame by frame: requests against the simulated node
// through the scripted host (13-byte frame records), faults of the node as
// a table, and the value conversions.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "iflib/tests/support/BuiltRequest.h"
#include "iflib/tests/support/ScriptedHost.h"
#include "iflib/vintor/SdoJob.h"
#include "iflib/vintor/VintorConstants.h"
#include "iflib/vintor/VintorRequests.h"
#include "records/ParamDefEintrag.h"
#include "tools/kvxsim/SimCanNode.h"

namespace iflib::vintor {
namespace {

using iflib::testing::BuiltRequest;
using iflib::testing::ScriptedHost;
using tools::kvxsim::SimCanFault;
using tools::kvxsim::SimCanFrame;
using tools::kvxsim::SimCanNode;

// Every identifier in these tests follows from this number: requests go out on 0x600 + 5 = 0x605
// and answers come back on 0x580 + 5 = 0x585.
constexpr std::uint8_t kNode = 5;

// Always yields 13 bytes: identifier in bytes 0 to 3, data length in byte 4, data in bytes 5 to
// 12. All eight data bytes are copied whatever the length says, so a short frame still fills a
// whole receive unit of the host.
std::string frameRecord(const SimCanFrame& f) {
  std::string r(13, '\0');
  std::memcpy(r.data(), &f.id, 4);
  r[4] = static_cast<char>(f.length);
  std::memcpy(r.data() + 5, f.data, 8);
  return r;
}

// The reverse of frameRecord, except that a sent record ends after its last used data byte: an
// upload request of length 4 is 5 + 4 = 9 bytes long. Needs at least the five header bytes, and as
// many data bytes as byte 4 announces, up to 8.
SimCanFrame parseSent(const std::string& sent) {
  SimCanFrame f;
  std::memcpy(&f.id, sent.data(), 4);
  f.length = static_cast<std::uint8_t>(sent[4]);
  std::memcpy(f.data, sent.data() + 5, std::min<std::size_t>(f.length, 8));
  return f;
}

// The node behind the host: every frame sent reaches it, its answers from
// 0x580 + node come back as frame records, as the CAN transport delivers.
struct NodeBus {
  SimCanNode node = SimCanNode::Sample(kNode);
  // The returned function holds a pointer to this bus, so the bus must outlive each host that uses
  // the peer. Tests declare the bus before the run for that reason.
  ScriptedHost::Peer peer() {
    return [this](std::string_view sent) {
      std::vector<std::string> back;
      for (const SimCanFrame& f : node.Receive(parseSent(std::string(sent)), 0))
        if (f.id == 0x580u + kNode) back.push_back(frameRecord(f));
      return back;
    };
  }
};

struct RequestRun {
  BuiltRequest built;
  std::unique_ptr<ScriptedHost> host;
  template <typename Builder>
  RequestRun(Builder&& builder, ScriptedHost::Peer peer) : built(BuiltRequest::make(builder, kNode)) {
    host = std::make_unique<ScriptedHost>(built.request, std::move(peer));
    // From here the host counts receives in whole frame records: a step function that waits for 1
    // is woken after 13 bytes. It also switches off the end byte, since any value may occur inside
    // a frame.
    host->setReceiveUnit(13);
  }
  int run() {
    // A run that stalls or uses up its events fails here, but the result code is still returned,
    // so the caller's own expectation is checked as well.
    EXPECT_TRUE(host->run());
    return host->resultCode();
  }
};

// The address text holds the object index in hex, the subindex and the scale, as in "2002 00 10".
// The size character '1', '2' or '3' stands for one, two or four bytes, and a negative minimum
// makes the number signed. The strings are copied unchecked, so they must fit the record's fields.
std::unique_ptr<ParamDefEintrag> entry(const char* address, char size = '2', const char* minimum = "0",
                                       char decimals = '0', const char* value = "") {
  auto r = NewParamDefEintrag();
  std::strcpy(r->controllerText, address);
  r->number = size;
  std::strcpy(r->minText, minimum);
  r->decimals = decimals;
  std::strcpy(r->value, value);
  return r;
}

// The type "ST" makes the entry a text, and format then carries the greatest length accepted: 20
// lets "Foerder" through, while 10 refuses a text of 20 characters.
std::unique_ptr<ParamDefEintrag> textEntry(const char* address, unsigned char maximum) {
  auto r = entry(address);
  std::strcpy(r->type, "ST");
  r->format = maximum;
  return r;
}

TEST(VintorIdentification, ReadsTheFourSlotsAndBuildsTheText) {
  NodeBus bus;
  RequestRun r(&ProjektKennungHolenS, bus.peer());
  EXPECT_EQ(r.built.size, static_cast<int>(sizeof(SdoJob)));
  std::vector<char> out(200);
  r.built.setResult(out, 200);
  ASSERT_EQ(r.run(), 0);
  EXPECT_STREQ(out.data(),
               "@tORV-L CANopen@pORVL<>PCANDONGLE@v0.01@i5_22-CO-01@a5@I19250@s20061215@n0*@n1*@n2*");
  // 0x100A segmented: initiate and two segment requests; then three expedited uploads.
  ASSERT_EQ(r.host->sent().size(), 6u);
  // Identifier 0x605 low byte first, length 4, then 0x40 for the start of an upload, index 0x100A
  // low byte first and subindex 0. The explicit length 9 is needed because the literal contains
  // zero bytes.
  EXPECT_EQ(r.host->sent()[0], std::string("\x05\x06\0\0\x04\x40\x0A\x10\x00", 9));
  // Segment requests start with 0x60, and the toggle bit 0x10 flips with each one, so the second
  // starts with 0x70. The node must mirror the bit in its answers.
  EXPECT_EQ(r.host->sent()[1], std::string("\x05\x06\0\0\x04\x60\x0A\x10\x00", 9));
  EXPECT_EQ(r.host->sent()[2], std::string("\x05\x06\0\0\x04\x70\x0A\x10\x00", 9));

  // The same identification with room for only 20 characters must end with an error of its own and
  // not with a shortened text.
  RequestRun small(&ProjektKennungHolenS, bus.peer());
  std::vector<char> tiny(20);
  small.built.setResult(tiny, 20);
  EXPECT_EQ(small.run(), VintorResult::kIdentTooSmall);
}

TEST(VintorIdentification, ANumberOfTheWrongSizeIsLeftEmpty) {
  NodeBus bus;
  // Subindex 2 of 0x1018 supplies the number after @I. Two bytes are not the size the read wants,
  // so the field stays empty, while the fields after it are still filled and the request still
  // ends with 0.
  bus.node.objects()[{0x1018, 2}].bytes = std::string("\x01\x02", 2);
  RequestRun r(&ProjektKennungHolenS, bus.peer());
  std::vector<char> out(200);
  r.built.setResult(out, 200);
  ASSERT_EQ(r.run(), 0);
  EXPECT_NE(std::string(out.data()).find("@I@s20061215"), std::string::npos);
}

TEST(VintorValues, ReadConvertsEachFormAndMarksChanges) {
  NodeBus bus;
  // One raw value serves two entries below: FF FF reads as -1 where the minimum is "-1" and as
  // 65535 where the minimum is "0".
  bus.node.objects()[{0x6041, 0}].bytes = "\xFF\xFF";
  // Reading divides by the scale and prints the given number of decimals: raw 150 at scale 10 with
  // one decimal gives "15.0", and raw 123456 at scale 1000 with three gives "123.456". The blanks
  // behind "2002 00 10" must not upset the address parser.
  auto u8 = entry("2001 00 1", '1'), scaled = entry("2002 00 10   ", '2', "-5", '1'),
       wide = entry("2003 00 1000", '3', "-1", '3'), asSigned = entry("6041 00 1", '2', "-1"),
       asUnsigned = entry("6041 00 1", '2', "0", '0', "65535"), text = textEntry("2004 00 1", 20);
  ProtoRecordList list = {u8.get(), scaled.get(), wide.get(), asSigned.get(), asUnsigned.get(), text.get()};
  RequestRun r([&](ProtoRequest* rq, int b) { return RMWerteHolenS("M", list, "", 0, rq, b); }, bus.peer());
  r.built.request.result = &list;
  ASSERT_EQ(r.run(), 0);
  EXPECT_STREQ(u8->value, "12");
  EXPECT_STREQ(scaled->value, "15.0");
  EXPECT_STREQ(wide->value, "123.456");
  EXPECT_STREQ(asSigned->value, "-1");
  EXPECT_STREQ(asUnsigned->value, "65535");
  // This entry already held "65535" before the read, so an equal value leaves the mark at 0. The
  // entry for 0x2001 started empty and is therefore marked.
  EXPECT_EQ(asUnsigned->changed, 0);
  EXPECT_EQ(u8->changed, 1);
  EXPECT_STREQ(text->stringValue.GetText(), "Foerder");
  EXPECT_EQ(r.host->sent()[0], std::string("\x05\x06\0\0\x04\x40\x01\x20\x00", 9));
}

TEST(VintorValues, TheUploadOf6041GoesToTheNodesRequestIdentifier) {
  NodeBus bus;
  auto e = entry("6041 00 1");
  ProtoRecordList list = {e.get()};
  RequestRun r([&](ProtoRequest* rq, int b) { return RMWerteHolenS("M", list, "", 0, rq, b); }, bus.peer());
  ASSERT_EQ(r.run(), 0);
  const SimCanFrame first = parseSent(r.host->sent()[0]);
  EXPECT_EQ(first.id, 0x605u);
  EXPECT_EQ(first.length, 4);
  // Index 0x6041 travels low byte first, so 41 stands before 60, followed by subindex 0.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.data), 4), std::string("\x40\x41\x60\x00", 4));
}

TEST(VintorValues, WriteSendsEachEntryAndRefusesWhatDoesNotFit) {
  // A refusal on this side sends nothing and leaves the result value 0. A refusal by the node
  // comes after a frame was sent, always as kSdoAbort, with the node's abort code as the result
  // value.
  struct Case {
    const char* name;
    const char* address;
    char size;
    const char* minimum;
    const char* value;
    int code;
    std::uint32_t abortCode;
    bool sent;
  };
  // The limits follow from size and scale: 300 exceeds the 255 of one unsigned byte, 4294967296 is
  // 2^32 and so one beyond four bytes, and a scale of 0 is refused as out of range too. By
  // contrast 201 fits the byte and is refused only by the node.
  const Case cases[] = {
      {"one byte", "2001 00 1", '1', "0", "200", 0, 0, true},
      {"scaled signed", "2002 00 10", '2', "-100", "-12.34", 0, 0, true},
      {"four bytes", "2003 00 1000", '3', "-1", "-1.5", 0, 0, true},
      {"300 to one unsigned byte", "2001 00 1", '1', "0", "300", VintorResult::kValueOutOfRange, 0, false},
      {"four bytes beyond 32 bits", "2003 00 1", '3', "0", "4294967296", VintorResult::kValueOutOfRange, 0,
       false},
      {"scale 0", "2001 00 0", '1', "0", "5", VintorResult::kValueOutOfRange, 0, false},
      {"no number", "2001 00 1", '1', "0", "1e3", VintorResult::kValueOutOfRange, 0, false},
      {"bad size character", "2001 00 1", '4', "0", "5", VintorResult::kBadSizeCharacter, 0, false},
      {"bad address", "20x1 00 1", '1', "0", "5", VintorResult::kBadEntryAddress, 0, false},
      {"trailing text", "2001 00 1 x", '1', "0", "5", VintorResult::kBadEntryAddress, 0, false},
      {"node range", "2001 00 1", '1', "0", "201", VintorResult::kSdoAbort, 0x06090030, true},
      {"read-only", "6041 00 1", '2', "0", "1", VintorResult::kSdoAbort, 0x06010002, true},
      {"wrong length", "2002 00 1", '1', "0", "1", VintorResult::kSdoAbort, 0x06070010, true},
      {"unknown object", "2222 00 1", '1', "0", "1", VintorResult::kSdoAbort, 0x06020000, true},
      {"unknown subindex", "2001 07 1", '1', "0", "1", VintorResult::kSdoAbort, 0x06090011, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NodeBus bus;
    auto e = entry(c.address, c.size, c.minimum, '0', c.value);
    ProtoRecordList list = {e.get()};
    RequestRun r([&](ProtoRequest* rq, int b) { return RMWerteSendenS("M", list, "", 0, rq, b); },
                 bus.peer());
    EXPECT_EQ(r.run(), c.code);
    EXPECT_EQ(r.host->resultValue(), c.abortCode);
    EXPECT_EQ(!r.host->sent().empty(), c.sent);
  }
  NodeBus bus;
  // Writing multiplies by the scale and ignores the decimals field: -12.34 times 10 is -123.4 and
  // goes out as -123, and -1.5 times 1000 goes out as -1500 although decimals is '0' for both.
  auto a = entry("2002 00 10", '2', "-100", '0', "-12.34"), b = entry("2003 00 1000", '3', "-1", '0', "-1.5");
  ProtoRecordList list = {a.get(), b.get()};
  RequestRun r([&](ProtoRequest* rq, int bd) { return RMWerteSendenS("M", list, "", 0, rq, bd); },
               bus.peer());
  ASSERT_EQ(r.run(), 0);
  EXPECT_EQ((bus.node.objects()[{0x2002, 0}].bytes), std::string("\x85\xFF", 2));          // -123
  EXPECT_EQ((bus.node.objects()[{0x2003, 0}].bytes), std::string("\x24\xFA\xFF\xFF", 4));  // -1500
  // Four bytes of command, index and subindex plus two bytes of value. The four-byte entry fills
  // the frame with 4 + 4 = 8.
  EXPECT_EQ(parseSent(r.host->sent()[0]).length, 6);
  // 0x22 is an expedited download without a size indication, so the node learns the size of the
  // value from the frame length alone.
  EXPECT_EQ(parseSent(r.host->sent()[0]).data[0], 0x22);
  EXPECT_EQ(parseSent(r.host->sent()[1]).length, 8);
}

TEST(VintorValues, EmptyListsAndStringsAreRefused) {
  ProtoRecordList none;
  std::vector<std::uint8_t> buffer(sizeof(SdoJob));
  ProtoRequest rq;
  rq.buffer = buffer.data();
  // With an empty list the builder itself returns the error at build 1, so no host is needed to
  // see it.
  EXPECT_EQ(RMWerteHolenS("M", none, "", 0, &rq, 1), VintorResult::kNothingToRead);
  EXPECT_EQ(RMWerteSendenS("M", none, "", 0, &rq, 1), VintorResult::kNothingToWrite);
  NodeBus bus;
  auto text = textEntry("2004 00 1", 20);
  ProtoRecordList list = {text.get()};
  // A text entry is turned down later than an empty list: the code arrives through the run, set by
  // the step function before any frame is sent.
  RequestRun r([&](ProtoRequest* q, int b) { return RMWerteSendenS("M", list, "", 0, q, b); }, bus.peer());
  EXPECT_EQ(r.run(), VintorResult::kStringNotWritable);
  EXPECT_TRUE(r.host->sent().empty());
}

// What the node does wrong, and what the read of a text (0x2004) and of a
// number (0x2001) then ends with.
TEST(VintorAnswers, FaultsOfTheNodeEndTheReadWithTheirCodes) {
  struct Case {
    const char* name;
    SimCanFault fault;
    bool text;
    int code;
    std::uint32_t value;
  };
  // A text that arrives in one expedited frame instead of segments is accepted, hence the code 0.
  // Only the abort cases carry a result value; the other faults leave it 0. Silence queues no
  // answer, so the host fires the request timer and the read ends with kTimeout.
  const Case cases[] = {
      {"abort", SimCanFault::Abort, false, VintorResult::kSdoAbort, 0x08000020},
      {"abort during the segments", SimCanFault::Abort, true, VintorResult::kSdoAbort, 0x08000020},
      {"another object", SimCanFault::OtherObject, false, VintorResult::kOtherObject, 0},
      {"another object, segmented", SimCanFault::OtherObject, true, VintorResult::kOtherObject, 0},
      {"short data length", SimCanFault::ShortLength, false, VintorResult::kAnswerTooShort, 0},
      {"short segment", SimCanFault::ShortLength, true, VintorResult::kAnswerTooShort, 0},
      {"wrong toggle", SimCanFault::WrongToggle, true, VintorResult::kMalformedAnswer, 0},
      {"expedited where segmented is due", SimCanFault::ExpeditedNotSegmented, true, 0, 0},
      {"silence", SimCanFault::Silence, false, VintorResult::kTimeout, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NodeBus bus;
    auto number = entry("2001 00 1", '1');
    auto text = textEntry("2004 00 1", 20);
    ProtoRecordList list = {c.text ? text.get() : number.get()};
    RequestRun r([&](ProtoRequest* rq, int b) { return RMWerteHolenS("M", list, "", 0, rq, b); }, bus.peer());
    if (c.text && c.fault == SimCanFault::Abort) {
      // the abort comes for the first segment, not for the initiate
      r.host->start();
      ASSERT_EQ(r.host->sent().size(), 1u);
      // The answer to the initiate was already made and queued inside start(), so a fault set now
      // first strikes the next request, which is the one for the first segment.
      bus.node.SetFault(SimCanFault::Abort, 0x08000020);
      // Continues the run begun above. Calling run() here would start the request afresh and the
      // abort would hit the initiate.
      EXPECT_TRUE(r.host->runToEnd());
    } else {
      bus.node.SetFault(c.fault, 0x08000020);
      r.run();
    }
    EXPECT_EQ(r.host->resultCode(), c.code);
    EXPECT_EQ(r.host->resultValue(), c.value);
  }
}

TEST(VintorAnswers, OtherNodesAndMalformedFramesAreNoAnswer) {
  struct Case {
    const char* name;
    std::string record;
    int code;
  };
  // Length and data are set independently, so a frame can carry eight data bytes and announce
  // seven. No more than eight may be given.
  auto frame = [](std::uint8_t length, std::initializer_list<std::uint8_t> data) {
    SimCanFrame f;
    f.id = 0x585;
    f.length = length;
    std::copy(data.begin(), data.end(), f.data);
    return frameRecord(f);
  };
  // Each frame is off in one point from an answer to the upload of 0x2001. 0x4F is an expedited
  // answer with one value byte, but length 3 cuts off even the subindex; 0x60 answers a download;
  // 0x80 is an abort, which must name the requested object and be 8 long; 0x42 is expedited
  // without the size bit.
  const Case cases[] = {
      {"data length below 4", frame(3, {0x4F, 0x01, 0x20, 0x00, 7}), VintorResult::kMalformedAnswer},
      {"download answer to an upload", frame(8, {0x60, 0x01, 0x20, 0x00}), VintorResult::kMalformedAnswer},
      {"abort of another object", frame(8, {0x80, 0x02, 0x20, 0x00, 1, 0, 0, 0}), VintorResult::kOtherObject},
      {"abort shorter than 8", frame(7, {0x80, 0x01, 0x20, 0x00, 1, 0, 0, 0}),
       VintorResult::kMalformedAnswer},
      {"expedited, size not indicated", frame(8, {0x42, 0x01, 0x20, 0x00, 1}),
       VintorResult::kMalformedAnswer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto e = entry("2001 00 1", '1');
    ProtoRecordList list = {e.get()};
    const std::string answer = c.record;
    RequestRun r([&](ProtoRequest* rq, int b) { return RMWerteHolenS("M", list, "", 0, rq, b); },
                 [answer](std::string_view) { return std::vector<std::string>{answer}; });
    EXPECT_EQ(r.run(), c.code);
  }
}

// A text is read whole or not at all: one that does not fit the 240-byte
// segment store ends with the code of a result too long, whether its
// announced size gives it away or only its segments do.
TEST(VintorAnswers, ATextLongerThanTheSegmentStoreIsRefusedNeverCut) {
  struct Case {
    const char* name;
    std::size_t length;
    bool understated;  // the node announces 7 bytes whatever it sends
    int code;
  };
  // A segment carries up to seven bytes, so 240 and 241 both take 35 segments and the count of
  // segments alone cannot separate them; the bytes in the last one decide.
  const Case cases[] = {
      {"exactly 240", 240, false, 0},
      {"241 announced", 241, false, VintorResult::kStringTooLong},
      {"247 announced", 247, false, VintorResult::kStringTooLong},
      {"247 behind an announced 7", 247, true, VintorResult::kStringTooLong},
      {"240 behind an announced 7", 240, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NodeBus bus;
    std::string value;
    // The running alphabet makes a lost, doubled or swapped segment visible, because a shift by
    // seven letters never lands on the same text.
    for (std::size_t i = 0; i < c.length; ++i) value += static_cast<char>('a' + i % 26);
    bus.node.objects()[{0x2004, 0}].bytes = value;
    // The entry allows 255, more than the store holds, so the store is the limit under test.
    auto text = textEntry("2004 00 1", 255);
    ProtoRecordList list = {text.get()};
    ScriptedHost::Peer peer = bus.peer();
    if (c.understated) {
      peer = [inner = bus.peer()](std::string_view sent) {
        std::vector<std::string> back = inner(sent);
        // Command 0x41 marks the answer that opens a segmented upload with its size given. The
        // size stands in data bytes 4 to 7, which are bytes 9 to 12 of the record. Segment answers
        // pass unchanged.
        for (std::string& r : back)
          if (static_cast<std::uint8_t>(r[5]) == 0x41) r.replace(9, 4, std::string("\x07\0\0\0", 4));
        return back;
      };
    }
    RequestRun r([&](ProtoRequest* rq, int b) { return RMWerteHolenS("M", list, "", 0, rq, b); }, peer);
    EXPECT_EQ(r.run(), c.code);
    // After a refusal the entry's text must still be empty; a missing text counts as empty here.
    EXPECT_STREQ(text->stringValue.GetText() ? text->stringValue.GetText() : "",
                 c.code == 0 ? value.c_str() : "");
  }
  // Now the entry's own maximum is the limit: 20 characters would fit the store, but the entry
  // allows 10.
  auto shortText = textEntry("2004 00 1", 10);
  ProtoRecordList list = {shortText.get()};
  NodeBus bus;
  bus.node.objects()[{0x2004, 0}].bytes = std::string(20, 'x');
  RequestRun longer([&](ProtoRequest* rq, int b) { return RMWerteHolenS("M", list, "", 0, rq, b); },
                    bus.peer());
  EXPECT_EQ(longer.run(), VintorResult::kStringTooLong);
}

// The identification and the presence check take the same care: a software
// version that does not fit leaves no identification, and a hardware text
// that long is no valve controller's.
TEST(VintorAnswers, AnOverlongIdentityTextIsNoIdentificationAndNoPresence) {
  NodeBus bus;
  bus.node.objects()[{0x100A, 0}].bytes = std::string(300, 'v');
  RequestRun ident(&ProjektKennungHolenS, bus.peer());
  // The buffer has ample room for 300 characters, so the refusal cannot come from its size. The
  // fill letter shows that nothing was written.
  std::vector<char> out(2048, 'q');
  ident.built.setResult(out, 2048);
  EXPECT_EQ(ident.run(), VintorResult::kIdentTooSmall);
  EXPECT_EQ(out[0], 'q');

  // The text begins with exactly what the presence check looks for, but its 10 + 240 = 250
  // characters exceed the store. The check must report absence and not match on the beginning.
  bus.node.objects()[{0x1009, 0}].bytes = "LR-hS-2-2z" + std::string(240, ' ');
  RequestRun presence(&PruefenObSteuerungVorhanden, bus.peer());
  std::vector<std::uint32_t> present(1, 0xDEAD);
  presence.built.setResult(present, 4);
  EXPECT_EQ(presence.run(), 0);
  EXPECT_EQ(present[0], 0u);
}

TEST(VintorAnswers, ACancelledReadWritesNothingIntoTheCallersRecords) {
  NodeBus bus;
  auto a = entry("2001 00 1", '1', "0", '0', "1"), b = entry("2002 00 1", '2', "0", '0', "2");
  ProtoRecordList list = {a.get(), b.get()};
  RequestRun r([&](ProtoRequest* rq, int bd) { return RMWerteHolenS("M", list, "", 0, rq, bd); }, bus.peer());
  r.host->start();
  // The first request is out and its answer is queued but not yet delivered. The step function
  // must notice the changed kind when it is next called: it sends no second request and leaves
  // both values as they were.
  r.built.request.kind = ProtoKind::kCancelled;
  EXPECT_TRUE(r.host->runToEnd());
  EXPECT_STREQ(a->value, "1");
  EXPECT_STREQ(b->value, "2");
  EXPECT_EQ(r.host->sent().size(), 1u);
}

TEST(VintorPresenceAndReset, PresenceIsTheHardwareTextAndSilenceIsAbsence) {
  struct Case {
    const char* name;
    const char* text;
    bool silent;
    std::uint32_t present;
  };
  // The second text differs from the first only in its last letter, so a comparison of the
  // beginning would not pass.
  const Case cases[] = {{"the valve controller", "LR-hS-2-2z", false, 1},
                        {"another device", "LR-hS-2-2y", false, 0},
                        {"no node", "", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NodeBus bus;
    bus.node.objects()[{0x1009, 0}].bytes = c.text;
    if (c.silent) bus.node.SetFault(SimCanFault::Silence);
    RequestRun r(&PruefenObSteuerungVorhanden, bus.peer());
    // The preset value tells a written 0 from a result that was never touched.
    std::vector<std::uint32_t> out(1, 0xDEAD);
    r.built.setResult(out, 4);
    // Absence is a successful outcome: the code is 0 even when the timer ran out, and only the
    // result tells the cases apart.
    EXPECT_EQ(r.run(), 0);
    EXPECT_EQ(out[0], c.present);
    EXPECT_EQ(r.built.request.timeoutMs, 100u);
  }
}

TEST(VintorPresenceAndReset, ResetSendsTheNmtFrameAndWaitsForTheRestart) {
  NodeBus bus;
  RequestRun r(&SoftwareResetS, bus.peer());
  EXPECT_EQ(r.built.request.flags, 0x10);
  EXPECT_EQ(r.built.request.timeoutMs, 3000u);
  EXPECT_EQ(r.run(), 0);
  ASSERT_EQ(r.host->sent().size(), 1u);
  // Identifier 0 and length 2 form a network management frame: command 0x81 resets the node whose
  // number follows, here 5.
  EXPECT_EQ(r.host->sent()[0], std::string("\0\0\0\0\x02\x81\x05", 7));
  EXPECT_TRUE(bus.node.Restarting());
  // No answer ends this request. The host's clock moves only when the timer fires, so 3000 means
  // that the full wait passed with exactly one expiry, which here counts as success.
  EXPECT_EQ(r.host->nowMs(), 3000u);
}

}  // namespace
}  // namespace iflib::vintor
