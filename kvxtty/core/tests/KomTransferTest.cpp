// S-record sends, fetches and binary sends against the simulator's monitor:
// what arrives in its memory images equals what was sent.

#include <random>

#include "kvxtty/core/KvxTtyConstants.h"
#include "kvxtty/core/SRecord.h"
#include "kvxtty/core/tests/support/KomFixture.h"
#include "platform/testing/FileBytes.h"
#include "platform/text/Text.h"
#include "tools/kvxsim/SRecordText.h"

namespace kvxtty::testing {
namespace {

using tools::kvxsim::SimController;
using tools::kvxsim::SimMonitorFault;

// Sends generated bytes through kom_ to the simulator's monitor and reads them back with
// monitorImage, so a lost, doubled or shifted byte shows up as a difference. A send or fetch call
// returns 0 once it has started, or an error code at once; run() then drives it to its end and
// folds both stages into one number. Most tests rely on the monitor start in SetUp, and a test
// that changes the simulated version has to start the monitor again. The last fixture leaves that
// start out to show that a binary send depends on it. Fixed seeds keep the data the same in each
// run.
std::string randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

// S2 records of 32 bytes from `address` on, then `end`.
std::string sRecords(std::uint32_t address, const std::string& data,
                     const std::string& end = tools::kvxsim::kS8EndRecord) {
  return tools::kvxsim::s2Records(address, data, 32) + end + "\r\n";
}

class KomTransferTest : public KomFixture {
 protected:
  // A fatal failure here keeps the test body from running, so no transfer is tried on a monitor
  // that did not start.
  void SetUp() override { ASSERT_EQ(startMonitor(), 0); }
  // Keeps three outcomes apart: 1000 + code if the transfer was refused at its start, 99 if
  // drive() reports failure, otherwise the code the transfer ended with. The argument is evaluated
  // before the call, so the transfer is already under way when drive() runs. A missing source file
  // thus gives 1000 + kNoSource, while the same code met later in a transfer comes back bare.
  int run(int started) {
    if (started != 0) return 1000 + started;
    return drive() ? code() : 99;
  }
};

TEST_F(KomTransferTest, SRecordsIntoRamFromAFileAndFromText) {
  // 3000 is no multiple of the 32 bytes in a record: 93 full records hold 2976 bytes and a last,
  // shorter one holds 24.
  const std::string data = randomBytes(3000, 1);
  const std::string file = dir_.put("ram.abs", sRecords(0x200000, data));
  EXPECT_EQ(run(kom_->SendSRecordFile(file, "lo", view_->hwnd(), kDone)), 0);
  EXPECT_EQ(monitorImage(false, 0x200000, data.size()), data);

  // Text records end at the next "S"; an S7 end record ends the send too.
  std::string text = sRecords(0x220000, data.substr(0, 100), "S70500000000FA");
  // Takes out the line ends so that the records stand back to back. Each pass shortens the text by
  // two characters, which is what ends the loop.
  for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n")) text.erase(p, 2);
  EXPECT_EQ(run(kom_->SendSRecordText(text, "lo", view_->hwnd(), kDone)), 0);
  EXPECT_EQ(monitorImage(false, 0x220000, 100), data.substr(0, 100));

  // A damaged record: the monitor answers an error and its prompt.
  std::string bad = sRecords(0x230000, data.substr(0, 64));
  // In an S2 record the data starts at index 10, after type, count and a six-digit address, so
  // index 20 is the high digit of the sixth data byte. The swap always changes the digit and
  // leaves it valid hex, so the checksum is what no longer fits.
  bad[20] = bad[20] == '0' ? '1' : '0';
  EXPECT_EQ(run(kom_->SendSRecordText(bad, "lo", view_->hwnd(), kDone)), KomResult::kUnexpected);
  EXPECT_EQ(run(kom_->SendSRecordFile(dir_ / "none.abs", "lo", view_->hwnd(), kDone)),
            1000 + KomResult::kNoSource);
}

TEST_F(KomTransferTest, SRecordsIntoFlashAfterOneConfirmationPer64K) {
  const std::string data = randomBytes(0x800, 2);
  const std::string file = dir_.put("flash.abs", sRecords(0x10000, data));
  EXPECT_EQ(run(kom_->SendSRecordFile(file, "lf 10000 3ffff", view_->hwnd(), kDone)), 0);
  EXPECT_EQ(monitorImage(true, 0x10000, data.size()), data);
  EXPECT_NE(view_->forwarded.find("OK!\n\r"), std::string::npos);

  // The fault is set after the good send, so the second run differs from the first in nothing
  // else. The code comes back without 1000: the send starts and fails on its way.
  simulator([](SimController& s) { s.monitor().setFault(SimMonitorFault::EraseFails); });
  EXPECT_EQ(run(kom_->SendSRecordFile(file, "lf 10000 3ffff", view_->hwnd(), kDone)),
            KomResult::kFlashNotErased);
}

TEST_F(KomTransferTest, FetchEndsWithTheEndRecordOrFails) {
  const std::string data = randomBytes(0x40, 3);
  // Writes straight into the simulated flash, so the fetch is tested without leaning on a send.
  // The 0x40 bytes end at 0x1003f, which is the inclusive second address of "du".
  simulator([&](SimController& s) { s.monitor().flash().write(0x10000, data); });
  std::string result;
  EXPECT_EQ(run(kom_->FetchSRecords("du 10000 1003f", &result, view_->hwnd(), kDone)), 0);
  // Needed before the substr: with a shorter result, size() - 13 would wrap around and substr
  // would throw. The 13 are the twelve characters of the end record and its carriage return.
  ASSERT_GE(result.size(), 13u);
  EXPECT_EQ(result.substr(result.size() - 13), "S804000000FB\r");
  std::uint32_t lo = 0, hi = 0;
  ASSERT_EQ(ScanSRecords(result, lo, hi), 0);
  // hi is the last address used, not the one behind it, hence the + 1: 0x1003f - 0x10000 + 1 =
  // 0x40 bytes.
  std::vector<std::uint8_t> image(hi - lo + 1);
  ASSERT_EQ(FillImage(result, image, lo, hi), 0);
  EXPECT_EQ(lo, 0x10000u);
  EXPECT_EQ(std::string(image.begin(), image.end()), data);

  simulator([](SimController& s) { s.monitor().setFault(SimMonitorFault::NoEndRecord); });
  EXPECT_EQ(run(kom_->FetchSRecords("du 10000 1003f", &result, view_->hwnd(), kDone)),
            KomResult::kWrongAnswer);
}

struct BinaryCase {
  const char* name;
  std::size_t size;
  std::uint32_t address;
  std::vector<std::size_t> threadWrites;  // pieces through the transmit thread
  std::size_t headers;                    // block headers and the end header
};

TEST_F(KomTransferTest, BinaryImagesArriveWholeInTheirBlocks) {
  // The pieces of the second row add up to its size: 1024 + 1024 + 952 = 3000. As the end header
  // is counted too, 2 headers mean one block and 3 mean two: 0x18000 bytes from 0x10000 take two
  // blocks, 0x8000 bytes take one.
  const BinaryCase cases[] = {
      {"one_write", 952, 0x200000, {}, 2},
      {"three_pieces", 3000, 0x200000, {1024, 1024, 952}, 2},
      {"flash_ordering", 0x18000, 0x10000, {}, 3},
      {"flash_small_sent_once", 0x8000, 0x10000, {}, 2},
  };
  unsigned seed = 10;
  for (const BinaryCase& c : cases) {
    // A new seed for each row: rows share their start addresses, so bytes left by an earlier row
    // must not pass for those of this one.
    const std::string data = randomBytes(c.size, ++seed);
    const std::string file = dir_.put(std::string(c.name) + ".bin", data);
    line_.threadWrites.clear();
    line_.headers = 0;
    simulator([](SimController& s) { s.monitor().flash().erase(0, 0xFFFFFF); });
    const std::string command = platform::text::format("lb %x", c.address);
    EXPECT_EQ(run(kom_->SendBinaryFile(file, command, view_->hwnd(), kDone)), 0) << c.name;
    // Addresses below 0x200000 are looked up in the flash image, the others in RAM.
    EXPECT_EQ(monitorImage(c.address < 0x200000, c.address, c.size), data) << c.name;
    // An empty list means that the row makes no statement about the pieces; the header count is
    // checked for each row.
    if (!c.threadWrites.empty()) {
      EXPECT_EQ(line_.threadWrites, c.threadWrites) << c.name;
    }
    EXPECT_EQ(line_.headers, c.headers) << c.name;
  }
  sim_.with([](SimController& s) {
    const auto& cmds = s.monitor().commands();
    // The count runs over the sends of the whole table, two of which go to flash.
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "fc a 10000 "), 2);
    return 0;
  });
}

TEST_F(KomTransferTest, OlderMonitorsAcknowledgeWithNulPairsAndTheLoaderPath) {
  const std::string data = randomBytes(2000, 20);
  const std::string file = dir_.put("image.bin", data);
  simulator([](SimController& s) { s.monitor().setVersion(5, 3); });
  // SetUp has already started the monitor with another version, so a second start is needed for
  // the new one to be noticed. value() then holds major * 100 + minor: 5.3 gives 503, 4.17 gives
  // 417.
  ASSERT_EQ(startMonitor(), 0);
  ASSERT_EQ(value(), 503);
  EXPECT_EQ(run(kom_->SendBinaryFile(file, "lb 200000", view_->hwnd(), kDone)), 0);
  EXPECT_EQ(monitorImage(false, 0x200000, data.size()), data);

  // 4.17 has no "lb": the base loader comes from the settings file first.
  const std::string loader = randomBytes(64, 21);
  // The loader's records are bare lines between two other sections, so they have to be cut out at
  // the section headings. Loader and image go to separate addresses and can both be checked after
  // the one send.
  const std::string ini =
      dir_.put("kvxtty.ini", "[ComSettings]\r\nBaudRate=9600\r\n[sendbin]\r\n" + sRecords(0x210000, loader) +
                                 "[Settings]\r\nTabStops=8\r\n");
  kom_->SetSettingsPath(ini);
  simulator([](SimController& s) { s.monitor().setVersion(4, 17); });
  ASSERT_EQ(startMonitor(), 0);
  ASSERT_EQ(value(), 417);
  EXPECT_EQ(run(kom_->SendBinaryFile(file, "lb 220000", view_->hwnd(), kDone)), 0);
  EXPECT_EQ(monitorImage(false, 0x210000, loader.size()), loader);
  EXPECT_EQ(monitorImage(false, 0x220000, data.size()), data);

  // image.bin still exists, so kNoSource here means the loader. It comes without 1000, that is,
  // after the transfer has started.
  kom_->SetSettingsPath(dir_ / "missing.ini");
  EXPECT_EQ(run(kom_->SendBinaryFile(file, "lb 220000", view_->hwnd(), kDone)), KomResult::kNoSource);
}

TEST_F(KomTransferTest, ARefusedHeaderFailsAndClosesTheTransfer) {
  const std::string file = dir_.put("image.bin", randomBytes(3000, 30));
  simulator([](SimController& s) { s.monitor().setFault(SimMonitorFault::RefuseHeader); });
  EXPECT_EQ(run(kom_->SendBinaryFile(file, "lb 200000", view_->hwnd(), kDone)), KomResult::kWrongAnswer);
  // A failed transfer must release kom_, or no further one could begin.
  EXPECT_FALSE(kom_->Busy());
  EXPECT_EQ(tty_.SetNotifyWindow(view_->hwnd(), NotifySlot::Receive), view_->hwnd());
  EXPECT_EQ(tty_.SetNotifyWindow(platform::msg::Hwnd::Null, NotifySlot::Transmit), platform::msg::Hwnd::Null);
}

class KomFreshTest : public KomFixture {};

TEST_F(KomFreshTest, BinarySendBeforeAMonitorStartIsRefused) {
  const std::string file = dir_.put("x.bin", "abc");
  // Compared directly and not through run(): the call itself refuses, so there is nothing to
  // drive.
  EXPECT_EQ(kom_->SendBinaryFile(file, "lb 200000", view_->hwnd(), kDone), KomResult::kMonitorInactive);
  EXPECT_FALSE(kom_->Busy());
}

}  // namespace
}  // namespace kvxtty::testing
