/*
 * Drives program and archive transfers against a simulated controller and checks the bytes, dates
 * and result codes at both ends. Each Exchange takes a builder that fills a request; built holds
 * the outcome of that step, and run() then plays the request against the simulator. What a send
 * leaves in the simulator's state is what a following fetch reads back, so the order of the two
 * matters within a test. For a fetch, result() has to name the caller's result words before run().
 * Files live in a temporary folder belonging to the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <utime.h>

#include "iflib/contract/ProtoResult.h"
#include "iflib/selvar/NcTransfer.h"
#include "iflib/tests/support/SimExchange.h"
#include "tools/kvxsim/SimFraming.h"
#include "tools/kvxsim/SimPayload.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace iflib::selvar {
namespace {

namespace fs = std::filesystem;
using testing::Exchange;
using suite::testing::readBytes;
using tools::kvxsim::SimController;
using tools::kvxsim::SimFault;
using tools::kvxsim::SimFaultKind;

// Modification time that write() stamps on its files. It lies well in the past, so a file that
// merely got the current time cannot pass the date checks.
constexpr std::time_t kProgramDate = 1700000000;

class NcTransfer : public ::testing::Test {
 protected:
  // Must stay declared before dir, whose initialiser asks it for the path.
  suite::testing::TempFolder tmp{"selvar_nc"};
  fs::path dir = tmp.path();

  // Returns the full path, so a builder can create its input file and pass it on in one
  // expression.
  std::string write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir / name;
    // The stream is a temporary and closes at the end of this statement. The date has to be set
    // after that, because a later flush would move the modification time again.
    std::ofstream(p, std::ios::binary) << bytes;
    const struct utimbuf t { kProgramDate, kProgramDate };
    ::utime(p.c_str(), &t);
    return p.string();
  }
  // The generator's sequence is fixed by the C++ standard, so a seed gives the same content on
  // each run. The bytes include zeros and control characters, which an archive must survive.
  static std::string bytes(std::size_t n, unsigned seed) {
    std::mt19937 r(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(r());
    return out;
  }
  // A code file of whole armoured groups, as the compiler writes it.
  static std::string code(std::size_t chars) { return tools::kvxsim::armour(bytes(chars / 8 * 7, 1)); }
  // A fetch collects its data under a name ending in a tilde; such a name left in the folder means
  // that an ended transfer did not tidy up.
  bool noPartFiles() const {
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().string().ends_with("~")) return false;
    return true;
  }
};

TEST_F(NcTransfer, ProgramAndArchiveRoundTripWithTheirDate) {
  SimController sim;
  // 74896 characters are 9362 armoured groups of 8, made from 65534 random bytes at 7 bytes a
  // group. The archive stays raw here and is armoured only for the transfer.
  const std::string program = code(74896), archive = bytes(900, 2);
  const std::string cod = write("B.cod", program), zip = write("B.zip", archive);
  Exchange send([&](ProtoRequest* r, int b) { return SendeNCProgrammZipS(cod, 1, 1, zip, 2, r, b); });
  // The request carries the two paths and not the file contents: its size grows with the path
  // lengths while 74896 characters wait on disk.
  EXPECT_EQ(send.built.size, static_cast<int>(cod.size() + 1080 + zip.size() + 1));
  EXPECT_EQ(send.built.buildCode, ProtoResult::kWarnNcSend);
  EXPECT_EQ(send.built.request.flags, 0x0A);
  ASSERT_EQ(send.run(sim), 0);
  // One header, then 74 program blocks, since 74896 / 1024 is a little over 73, then 2 archive
  // blocks: 900 bytes become 129 groups or 1032 characters.
  EXPECT_EQ(send.telegrams().size(), 1u + 74 + 2);

  // The program target already exists and must be replaced, while the archive target does not
  // exist and must be created.
  const std::string target = write("fetched.cod", "old program"), targetZip = dir / "fetched.zip";
  // Two words are needed: the program length in characters and the archive length in bytes before
  // armouring.
  std::uint32_t result[2] = {};
  Exchange fetch([&](ProtoRequest* r, int b) { return HoleNCProgrammZipS(target, targetZip, 2, r, b); });
  EXPECT_EQ(fetch.built.size, static_cast<int>(target.size() + 87 + targetZip.size()));
  ASSERT_EQ(fetch.result(result, 2).run(sim), 0);
  EXPECT_EQ(readBytes(target), program);
  EXPECT_EQ(readBytes(targetZip), archive);
  EXPECT_EQ(result[0], 74896u);
  EXPECT_EQ(result[1], 900u);
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, kProgramDate);
  ASSERT_EQ(::stat(targetZip.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, kProgramDate);
  EXPECT_TRUE(noPartFiles());
  // Kind 2 in the send is program '1' on the controller; kind 1, used in the tests below, is
  // program '0'.
  EXPECT_EQ(sim.state().ncPrograms['1'].sourceDigit, '1');
}

TEST_F(NcTransfer, BlocksAreNumberedDownwardsProgramFirst) {
  SimController sim;
  // 2048 characters fill two blocks exactly. The 900 archive bytes need 129 groups of 7, the last
  // one padded, so 1032 characters: a block of 1024 and one of 8.
  const std::string cod = write("P.cod", code(2048)), zip = write("P.zip", bytes(900, 3));
  Exchange send([&](ProtoRequest* r, int b) { return SendeNCProgrammZipS(cod, 1, 0, zip, 1, r, b); });
  ASSERT_EQ(send.run(sim), 0);
  const auto t = send.telegrams();
  ASSERT_EQ(t.size(), 5u);
  // Behind the command letter stand the program digit, then 0 for the header or 3 for a data
  // block, then the block number, which the header leaves as question marks.
  EXPECT_EQ(t[0].substr(0, 5), "n00??");
  EXPECT_EQ(tools::kvxsim::nibbleValue(t[0], 9, 1), 4u);  // T
  std::tm local{};
  ::localtime_r(&kProgramDate, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y%m%d%H%M%S", &local);
  EXPECT_EQ(t[0].substr(11, 14), date);  // the file's modification time, local time
  // The count runs on across the border between program and archive, so 00 marks the end of the
  // whole transfer and not of one file.
  const char* numbers[] = {"03", "02", "01", "00"};
  const std::size_t lengths[] = {1024, 1024, 1024, 8};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(t[1 + i].substr(0, 3), "n03");
    EXPECT_EQ(t[1 + i].substr(3, 2), numbers[i]);
    // Eleven characters precede the data in a block; the five checked above are the first of them.
    EXPECT_EQ(t[1 + i].size(), 11 + lengths[i]);
  }
  // Kind 0 puts X where the other kinds have a digit. Exactly 1024 characters give one block
  // numbered 00, with no empty block behind it.
  Exchange one([&](ProtoRequest* r, int b) {
    return SendeNCProgrammZipS(write("Q.cod", code(1024)), 0, 0, "", 0, r, b);
  });
  ASSERT_EQ(one.run(sim), 0);
  ASSERT_EQ(one.telegrams().size(), 2u);
  EXPECT_EQ(one.telegrams()[1].substr(0, 5), "nX300");
}

TEST_F(NcTransfer, AFaultInTheMiddleEndsTheFetchAndKeepsTheOldFile) {
  struct Case {
    const char* name;
    SimFault fault;
    int code;
  };
  const Case cases[] = {
      {"NAK", {SimFaultKind::Nak, 0x33}, 103},
      {"silence", {SimFaultKind::SilentTelegram}, 107},
      {"bad block check", {SimFaultKind::BadCheck}, 104},
      {"other station", {SimFaultKind::OtherStation}, 105},
  };
  for (const Case& c : cases) {
    SimController sim;
    sim.state().ncPrograms['0'].code = code(74896);
    sim.state().ncPrograms['0'].archive = bytes(2000, 4);
    const std::string target = write("kept.cod", "the project's program"), zip = write("kept.zip", "old zip");
    // The queue is used up telegram by telegram, and an empty entry lets one through undisturbed.
    // Forty of them place the fault at the 41st telegram, well inside the 74 program blocks.
    for (int i = 0; i < 40; ++i) sim.injectNext({});
    sim.injectNext(c.fault);
    Exchange fetch([&](ProtoRequest* r, int b) { return HoleNCProgrammZipS(target, zip, 1, r, b); });
    // The retry below writes through the same pointer, so this array has to outlive both runs.
    std::uint32_t result[2] = {};
    EXPECT_EQ(fetch.result(result, 2).run(sim), c.code) << c.name;
    // Data already received must not reach the target before the transfer is complete, so both old
    // files are still whole after the fault.
    EXPECT_EQ(readBytes(target), "the project's program") << c.name;
    EXPECT_EQ(readBytes(zip), "old zip") << c.name;
    EXPECT_TRUE(noPartFiles()) << c.name;
    // A retry of the same request starts with the header again and completes.
    EXPECT_EQ(fetch.run(sim), 0) << c.name;
    // telegrams() covers the latest run, so its front is the first telegram of the retry.
    EXPECT_EQ(fetch.telegrams().front(), "N00??") << c.name;
    EXPECT_EQ(readBytes(target), sim.state().ncPrograms['0'].code) << c.name;
  }
  // A send that meets a NAK in the middle ends with it after the wait.
  SimController sim;
  // The header and nine blocks pass and the tenth block is refused. The NAK reason 0x44 comes back
  // in value, and the controller keeps no half program.
  for (int i = 0; i < 10; ++i) sim.injectNext({});
  sim.injectNext({SimFaultKind::Nak, 0x44});
  const std::string cod = write("S.cod", code(74896));
  Exchange send([&](ProtoRequest* r, int b) { return SendeNCProgrammZipS(cod, 0, 0, "", 1, r, b); });
  EXPECT_EQ(send.run(sim), 103);
  EXPECT_EQ(send.value, 0x44u);
  EXPECT_EQ(sim.state().ncPrograms.count('0'), 0u);
}

TEST_F(NcTransfer, ErrorCodes) {
  const std::string good = write("good.cod", code(64));
  const std::string zip = write("a.zip", "z");
  // Rows in this table fail while the request is being built, so they are checked through
  // buildCode and never run.
  struct Case {
    const char* name;
    testing::Builder builder;
    int code;
  };
  const Case cases[] = {
      {"kind 3", [&](ProtoRequest* r, int b) { return SendeNCProgrammZipS(good, 0, 0, "", 3, r, b); }, 122},
      {"fetch kind 3", [&](ProtoRequest* r, int b) { return HoleNCProgrammZipS(good, "", 3, r, b); }, 122},
      {"missing program",
       [&](ProtoRequest* r, int b) { return SendeNCProgrammZipS(good + "x", 0, 0, "", 1, r, b); }, 109},
      {"7 characters",
       [&](ProtoRequest* r, int b) {
         // One character short of an armoured group of 8; a length that is no multiple of 8 is
         // refused.
         return SendeNCProgrammZipS(write("s.cod", "1234567"), 0, 0, "", 1, r, b);
       },
       141},
      {"74904 characters",
       [&](ProtoRequest* r, int b) {
         // 74904 is 9363 whole groups, one more than the 74896 the round trip sends, so the upper
         // limit alone is what refuses it.
         return SendeNCProgrammZipS(write("l.cod", std::string(74904, 'A')), 0, 0, "", 1, r, b);
       },
       141},
      {"missing archive",
       [&](ProtoRequest* r, int b) { return SendeNCProgrammZipS(good, 1, 0, zip + "x", 1, r, b); }, 158},
      {"empty archive",
       [&](ProtoRequest* r, int b) { return SendeNCProgrammZipS(good, 1, 0, write("e.zip", ""), 1, r, b); },
       157},
      {"archive of 65535",
       [&](ProtoRequest* r, int b) {
         return SendeNCProgrammZipS(good, 1, 0, write("b.zip", std::string(65535, 'z')), 1, r, b);
       },
       157},
      {"older build, 74904",
       [&](ProtoRequest* r, int b) {
         return SendeNCProgrammS(write("m.cod", std::string(74904, 'A')), 1, r, b);
       },
       141},
  };
  for (const Case& c : cases) EXPECT_EQ(Exchange(c.builder).built.buildCode, c.code) << c.name;

  SimController sim;
  sim.state().ncPrograms['0'].code = code(64);
  sim.state().ncPrograms['0'].archive = bytes(10, 5);
  const std::string target = (dir / "t.cod").string();
  // Room for one result word is too little for a fetch that reports two lengths. It fails with 166
  // and must not leave a target file behind.
  std::uint32_t one = 0;
  EXPECT_EQ(Exchange([&](ProtoRequest* r, int b) { return HoleNCProgrammZipS(target, "", 1, r, b); })
                .result(&one, 1)
                .run(sim),
            166);
  EXPECT_FALSE(fs::exists(target));
  std::uint32_t two[2] = {};
  // Without an archive path the archive blocks are fetched and dropped.
  EXPECT_EQ(Exchange([&](ProtoRequest* r, int b) { return HoleNCProgrammZipS(target, "", 1, r, b); })
                .result(two, 2)
                .run(sim),
            0);
  EXPECT_EQ(two[1], 10u);
  EXPECT_EQ(Exchange([&](ProtoRequest* r, int b) { return HoleNCProgrammZipS(target, "", 1, r, b); })
                .result(two, 2)
                .runCrafted("N0005"),
            159);
  EXPECT_EQ(Exchange([&](ProtoRequest* r, int b) { return HoleNCProgrammZipS(target, "", 1, r, b); })
                .result(two, 2)
                .runCrafted("N03??"),
            160);
}

// A program compiled or copied on another system may be spelt in upper case:
// it is sent all the same, and a fetch replaces it under that name instead of
// putting a second program beside it.
TEST_F(NcTransfer, ProgramFilesAreFoundAndReplacedWhateverTheCaseOfTheirNames) {
  SimController sim;
  const std::string program = code(2048), archive = bytes(900, 4);
  write("1K4.COD", program);
  write("1K4.ZIP", archive);
  // On a case-sensitive file system neither path exists; the request has to find the upper-case
  // files written above.
  const std::string cod = dir / "1k4.cod", zip = dir / "1k4.zip";
  Exchange send([&](ProtoRequest* r, int b) { return SendeNCProgrammZipS(cod, 1, 1, zip, 1, r, b); });
  EXPECT_EQ(send.built.buildCode, ProtoResult::kWarnNcSend);
  ASSERT_EQ(send.run(sim), 0);
  EXPECT_EQ(sim.state().ncPrograms['0'].code, program);
  EXPECT_EQ(sim.state().ncPrograms['0'].archive, archive);

  // Shorter than the program it replaces, 1024 characters against 2048, so a leftover tail would
  // show in the comparison.
  const std::string newer = code(1024);
  sim.state().ncPrograms['0'].code = newer;
  std::uint32_t result[2] = {};
  Exchange fetch([&](ProtoRequest* r, int b) { return HoleNCProgrammZipS(cod, zip, 1, r, b); });
  ASSERT_EQ(fetch.result(result, 2).run(sim), 0);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  // Directory order is unspecified, hence the sort. A second file in lower case or a leftover part
  // file would lengthen the list.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"1K4.COD", "1K4.ZIP"}));
  EXPECT_EQ(readBytes(dir / "1K4.COD"), newer);
}

TEST_F(NcTransfer, OlderBuildSendsBlocksOf512Characters) {
  SimController sim;
  // 1024 characters make two blocks of 512 here, numbered 01 and 00, where the newer request would
  // send a single block.
  const std::string program = code(1024);
  const std::string cod = write("old.cod", program);
  Exchange send([&](ProtoRequest* r, int b) { return SendeNCProgrammS(cod, 1, r, b); });
  EXPECT_EQ(send.built.size, static_cast<int>(cod.size() + 548));
  EXPECT_EQ(send.built.buildCode, ProtoResult::kWarnNcSend);
  ASSERT_EQ(send.run(sim), 0);
  const auto t = send.telegrams();
  ASSERT_EQ(t.size(), 3u);
  // 25 characters is where the newer header has just finished its date: 11 in front plus the 14 of
  // the date.
  EXPECT_EQ(t[0].size(), 25u);  // no archive size and digits
  EXPECT_EQ(t[1].substr(0, 5), "n0301");
  EXPECT_EQ(t[1].substr(11), program.substr(0, 512));
  EXPECT_EQ(t[2].substr(0, 5), "n0300");
  EXPECT_EQ(sim.state().ncPrograms['0'].code, program);
}

}  // namespace
}  // namespace iflib::selvar
