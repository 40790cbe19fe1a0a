/*
 * Checks the requests for status, identification, baud rate, reset, monitor and NC line, first as
 * built bytes and then through a whole exchange with the simulator. SimRun builds the request in
 * its constructor, which leaves a test free to set the simulator state and the result buffer
 * before run() plays the exchange and returns the result code. The result checks concentrate on
 * limits: a buffer that just holds the answer and one that does not. The parsers are also called
 * directly with cut-off replies.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "iflib/codec/Codec.h"
#include "iflib/contract/ProtoResult.h"
#include "iflib/selvar/StatusParsers.h"
#include "iflib/selvar/StatusRequests.h"
#include "iflib/selvar/StepMachine.h"
#include "iflib/tests/support/BuiltRequest.h"
#include "iflib/tests/support/ScriptedHost.h"
#include "tools/kvxsim/SimController.h"

namespace iflib::selvar {
namespace {

using testing::BuiltRequest;
using testing::ScriptedHost;
using tools::kvxsim::SimController;

using Builder = std::function<int(ProtoRequest*, int)>;

TEST(StatusRequests, BuildersFrameTheirTelegramInTheSizeOfBuildZero) {
  struct Case {
    const char* name;
    Builder builder;
    std::string text;
    std::uint8_t flags;
    std::uint32_t timeoutMs;
    bool parser;
  };
  // The NC line case shows how 26 is written: it is 1 * 16 + 10, and each half is added to the
  // character '0', which gives '1' and a colon.
  const Case cases[] = {
      {"status", StatusHolenS, "SX", 0x01, 10000, true},
      {"identification", ProjektKennungHolenS, "PK", 0x01, 10000, true},
      {"baud rate", [](ProtoRequest* r, int b) { return SetzeBaudrateS("38400", '1', r, b); }, "sb91", 0, 500,
       false},
      {"reset", SoftwareResetS, "!!", 0x04, 10000, false},
      {"monitor", [](ProtoRequest* r, int b) { return MonitorKommandoAusfuehrenS("d 100", r, b); }, "MKd 100",
       0x01, 30000, true},
      {"nc line", [](ProtoRequest* r, int b) { return HoleAktuelleNCZeileS(26, r, b); }, "BZ1:", 0x01, 10000,
       true},
  };
  for (const Case& c : cases) {
    BuiltRequest b = BuiltRequest::make(c.builder);
    ASSERT_EQ(b.buildCode, 0) << c.name;
    // Four bytes frame the text: STX before it, ETX and two check characters after it.
    EXPECT_EQ(b.size, static_cast<int>(c.text.size() + 4)) << c.name;
    EXPECT_EQ(std::string(b.buffer.begin(), b.buffer.end()), codec::frameTelegram(c.text)) << c.name;
    EXPECT_EQ(b.request.telegramLength, c.text.size() + 4) << c.name;
    EXPECT_EQ(b.request.telegramOffset, 0u) << c.name;
    EXPECT_EQ(b.request.flags, c.flags) << c.name;
    EXPECT_EQ(b.request.timeoutMs, c.timeoutMs) << c.name;
    EXPECT_EQ(b.request.replyParser != nullptr, c.parser) << c.name;
    EXPECT_EQ(b.request.step, &Protokoll) << c.name;
  }
}

TEST(StatusRequests, BaudRateIsCheckedBeforeTheMode) {
  struct Case {
    const char* rate;
    char mode;
    int code;
    const char* text;
  };
  // 9600, 19200, 38400 and 56000 become the digits 7, 8, 9 and 0, followed by the mode. 14400 with
  // mode x gives 146, not 147, because the rate is looked at first, and 9600 with a trailing blank
  // is no match.
  const Case cases[] = {
      {"9600", '0', 0, "sb70"},  {"19200", '1', 0, "sb81"}, {"38400", '0', 0, "sb90"},
      {"56000", '1', 0, "sb01"}, {"14400", 'x', 146, ""},   {"9600 ", '0', 146, ""},
      {"9600", '2', 147, ""},
  };
  for (const Case& c : cases) {
    BuiltRequest b = BuiltRequest::make(
        [&](ProtoRequest* r, int build) { return SetzeBaudrateS(c.rate, c.mode, r, build); });
    EXPECT_EQ(b.buildCode, c.code) << c.rate << c.mode;
    if (c.code == 0) {
      EXPECT_EQ(std::string(b.buffer.begin(), b.buffer.end()), codec::frameTelegram(c.text));
    }
  }
}

// Runs one built request against the simulator.
struct SimRun {
  SimController sim;
  BuiltRequest built;
  explicit SimRun(const Builder& builder) : built(BuiltRequest::make(builder)) {}
  int run() {
    ScriptedHost host(built.request, [this](std::string_view s) { return sim.receive(s); });
    EXPECT_TRUE(host.run());
    EXPECT_FALSE(host.timerRunning());
    return host.resultCode();
  }
};

// The block holds the count n, the number 4, the n status bytes, then four cells of two letters, a
// NUL and a flag. That is n + 18 bytes, so 23 status bytes fill 41 and 24 would need 42.
TEST(StatusRequests, StatusBlockFillsFlagsAndRefusesATooSmallBuffer) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> statusBytes;
    int code;
    std::uint8_t flags[4];
  };
  std::vector<std::uint8_t> full(23, 0);
  full[9] = 0x20;
  // A flag holds 1, not the bits found: the bytes 1, 2, 4 and 8 at positions 1, 3, 7 and 10 each
  // give 1, and so does 0x20 at position 9 for the last group.
  const Case cases[] = {
      {"all zero", std::vector<std::uint8_t>(12, 0), 0, {0, 0, 0, 0}},
      {"one per group", {0, 1, 0, 2, 0, 0, 0, 4, 0, 0, 8, 0}, 0, {1, 1, 1, 1}},
      {"23 bytes fill 41 exactly", full, 0, {0, 0, 0, 1}},
      {"short status", {0xFF}, 0, {1, 0, 0, 0}},
      {"24 bytes do not fit", std::vector<std::uint8_t>(24, 0), ProtoResult::kStatusTooSmall, {}},
  };
  for (const Case& c : cases) {
    SimRun r(StatusHolenS);
    r.sim.state().statusBytes = c.statusBytes;
    std::vector<std::uint8_t> block(41, 0xEE);
    r.built.setResult(block, 41);
    ASSERT_EQ(r.run(), c.code) << c.name;
    if (c.code != 0) continue;
    const std::size_t n = c.statusBytes.size();
    EXPECT_EQ(block[0], n) << c.name;
    EXPECT_EQ(block[1], 4) << c.name;
    EXPECT_TRUE(std::equal(c.statusBytes.begin(), c.statusBytes.end(), block.begin() + 2)) << c.name;
    const char* names[] = {"ST", "SY", "AX", "EC"};
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t* cell = block.data() + 2 + n + 4 * i;
      EXPECT_EQ(0, std::memcmp(cell, names[i], 3)) << c.name << i;
      EXPECT_EQ(cell[3], c.flags[i]) << c.name << i;
    }
    // The byte behind the block must keep its 0xEE fill. With 23 status bytes there is no such
    // byte, hence the condition.
    if (n + 18 < block.size()) {
      EXPECT_EQ(block[n + 18], 0xEE) << c.name;
    }
  }
}

TEST(StatusRequests, IdentificationCarriesTheReplyingStation) {
  const std::string ident = "@tKVX40-2@v0300";
  const std::string expected = "@a12" + ident;
  struct Case {
    std::uint32_t size;
    int code;
  };
  // The size check asks for one byte more than the text and its NUL take.
  const auto fits = static_cast<std::uint32_t>(expected.size() + 2);
  // The text has 19 characters, 20 with its NUL, so a size of 21 passes and 20 is refused although
  // the text would fit.
  const Case cases[] = {{64, 0}, {fits, 0}, {fits - 1, ProtoResult::kIdentTooSmall}};
  for (const Case& c : cases) {
    SimRun r(ProjektKennungHolenS);
    r.sim.state().station = 12;
    r.sim.state().identification = ident;
    // The request has to name the station that replies, since a reply from another one ends with
    // an error.
    r.built.request.station = 12;
    std::vector<char> out(c.size, 'Z');
    r.built.setResult(out, c.size);
    ASSERT_EQ(r.run(), c.code) << c.size;
    if (c.code == 0) {
      EXPECT_STREQ(out.data(), expected.c_str());
    }
  }
}

TEST(StatusRequests, MonitorAnswerFitsUpToOneShorterThanTheBuffer) {
  // V1.23 and its NUL take 6 bytes. Unlike the identification, this answer needs no spare byte.
  for (std::uint32_t size : {6u, 5u}) {
    SimRun r([](ProtoRequest* q, int b) { return MonitorKommandoAusfuehrenS("v", q, b); });
    r.sim.state().monitorAnswers["v"] = "V1.23";  // 5 characters
    std::vector<char> out(size, 'Z');
    r.built.setResult(out, size);
    const int code = r.run();
    if (size == 6) {
      EXPECT_EQ(code, 0);
      EXPECT_STREQ(out.data(), "V1.23");
    } else {
      EXPECT_EQ(code, ProtoResult::kMonitorTooSmall);
    }
  }
}

TEST(StatusRequests, CurrentNcLine) {
  struct Case {
    const char* name;
    bool available;
    std::vector<std::uint16_t> lines;
    std::uint32_t entries;
    int code;
  };
  const Case cases[] = {
      {"two lines", true, {0x1234, 500}, 2, 0},
      {"no line", false, {7}, 2, ProtoResult::kNoNcLine},
      {"result too small", true, {1, 2, 3}, 2, ProtoResult::kNcLineTooSmall},
  };
  for (const Case& c : cases) {
    SimRun r([](ProtoRequest* q, int b) { return HoleAktuelleNCZeileS(1, q, b); });
    r.sim.state().ncLineAvailable = c.available;
    r.sim.state().ncLines = c.lines;
    std::vector<std::uint32_t> out(c.entries, 0xEEEEEEEE);
    r.built.setResult(out, c.entries);
    ASSERT_EQ(r.run(), c.code) << c.name;
    // On failure nothing is compared. In the last case out has two entries and lines has three, so
    // the loop would run past the end.
    for (std::size_t i = 0; c.code == 0 && i < c.lines.size(); ++i) {
      EXPECT_EQ(out[i], c.lines[i]) << c.name;
    }
    EXPECT_EQ(r.sim.state().telegrams.back(), "BZ01") << c.name;
  }
}

TEST(StatusRequests, BaudChangeAndResetReachTheController) {
  SimRun baud([](ProtoRequest* q, int b) { return SetzeBaudrateS("19200", '0', q, b); });
  EXPECT_EQ(baud.run(), 0);
  EXPECT_EQ(baud.sim.state().baudDigit, '8');
  EXPECT_EQ(baud.sim.state().baudMode, '0');

  SimRun reset(SoftwareResetS);
  EXPECT_EQ(reset.run(), 0);
  EXPECT_EQ(reset.sim.state().resets, 1);
}

// Replies shorter than any real one: parsers write nothing beyond the
// result they were given (buffers are sized exactly for the sanitizer).
TEST(StatusParsers, ShortOrEmptyRepliesNeverOverrun) {
  const ProtoReplyParser parsers[] = {parseStatus, parseIdentification, parseMonitorAnswer, parseNcLine};
  for (ProtoReplyParser parse : parsers) {
    for (std::string_view text : {std::string_view(), std::string_view("S"), std::string_view("SX")}) {
      for (std::uint32_t size : {0u, 1u, 4u}) {
        ProtoRequest rq;
        // One spare element keeps the vector from being empty. The parser gets a null pointer in
        // that case and must not write.
        std::vector<std::uint8_t> out(size == 0 ? 1 : size);
        rq.result = size == 0 ? nullptr : out.data();
        rq.resultSize = size;
        ScriptedHost host(rq);
        // Starts at a value that shows up a parser which returns without setting the code. The
        // return value 1 means that no further reply is wanted.
        int code = -1;
        EXPECT_EQ(parse(text, &host, &ScriptedHost::services(), &code), 1);
        EXPECT_NE(code, -1);
      }
    }
  }
}

}  // namespace
}  // namespace iflib::selvar
