// "profi.ini": the bus-parameter record byte by byte, the slave's values,
// and which files are refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/core/ProfiIni.h"
#include "platform/profile/Profile.h"
#include "platform/testing/TempFolder.h"

namespace ctrllink {
namespace {

// Writes a bus profile built from three text sections, lets ReadProfiIni fill a ProfiSettings from
// it, and checks the result code and the values taken. The first test reads the complete text and
// compares the bus-parameter record byte for byte. The second cuts or replaces single lines and
// expects either master class 2 or the result 99. Both clear the profile cache between writing a
// file and reading it, so that the text just written is what gets read.
const std::string kStation = "[STATION]\r\nAdresse=2\r\nKlasse=1\r\nIfakDll=dpmaster.dll\r\n";
const std::string kBus =
    "[12 Mbit/s]\r\nKennBdr=9\r\nTslotInit=1000\r\nMinTsdr=11\r\nMaxTsdr=800\r\nTqui=9\r\nTset=16\r\n"
    "Ttr=70000\r\nGap=10\r\nHsa=126\r\nMaxRetryLimit=4\r\nBpFlag=0\r\nMinSlaveInterval=1\r\n"
    "PollTimeout=10\r\nDataControlTime=120\r\n";
const std::string kSlave =
    "[SlavePara]\r\nS1Flag=0x80\r\nSlaveTyp=0x0\r\nStationStatus=0x88\r\nWDFact1=0x2\r\nMinTsdr=0xb\r\n"
    "IdentNumber=0x4b32\r\nGroupIdent=0x0\r\nUserPrmData=0x0,0x1,0x2,0x3,0x4,0x5\r\nCfgData=0xf1\r\n"
    "AddTab=0x0,0x0\r\nSlaveUserData=0x0\r\n";

// Cuts the first occurrence only. A line that is not found leaves the text whole, so a misspelt
// line would quietly turn a case into a test of the complete file.
std::string without(std::string text, const std::string& line) {
  const auto at = text.find(line);
  return at == std::string::npos ? text : text.erase(at, line.size());
}

TEST(ProfiIni, TheBusParameterRecordAndTheSlavesValues) {
  suite::testing::TempFolder dir("profi_ini");
  const std::string path = dir.put("profi.ini", kStation + kBus + kSlave);
  platform::profile::clearCache();
  ProfiSettings s;
  ASSERT_EQ(ReadProfiIni(path, "12 Mbit/s", s), 0);
  EXPECT_EQ(s.masterClass, 1);
  EXPECT_EQ(s.library, "dpmaster.dll");
  // Values wider than a byte stand high byte first: TslotInit 1000 is 03 E8, MaxTsdr 800 is 03 20
  // and Ttr 70000 is 00 01 11 70.
  const std::vector<std::uint8_t> head = {0,    0x42, 2,    9,    0x03, 0xE8, 0x00, 0x0B, 0x03, 0x20, 9, 16,
                                          0x00, 0x01, 0x11, 0x70, 10,   126,  4,    0,    0x00, 0x01, 0, 10,
                                          0x00, 120,  0,    0,    0,    0,    0,    0,    0,    0x22};
  // Must stop the test on a mismatch, because the iterators below reach 34 bytes into the record.
  ASSERT_EQ(s.busParameters.size(), 34u + 25u);
  EXPECT_EQ(std::vector<std::uint8_t>(s.busParameters.begin(), s.busParameters.begin() + 34), head);
  // The length 25 keeps the closing zero byte in the comparison; without it the expected string
  // would end after 24 characters.
  EXPECT_EQ(std::string(s.busParameters.begin() + 34, s.busParameters.end()),
            std::string("Masterstation is Pro USB\0", 25));
  EXPECT_EQ(s.identNumber, 0x4B32u);
  EXPECT_EQ(s.userPrmData, (std::vector<std::uint8_t>{0, 1, 2, 3, 4}));  // six given, five used
  EXPECT_EQ(s.addTab, (std::vector<std::uint8_t>{0, 0}));
}

TEST(ProfiIni, WhatIsRefusedAndWhatIsOptional) {
  struct Case {
    const char* name;
    std::string text;
    const char* baud;
    int result;
    int masterClass;
  };
  // An appended line belongs to whichever section is last at that point: Klasse=7 follows kStation
  // and lands in [STATION], S1Flag=80 follows kSlave and lands in [SlavePara].
  const Case cases[] = {
      {"no Klasse: not class 1", without(kStation, "Klasse=1\r\n") + kBus + kSlave, "12 Mbit/s", 0, 2},
      {"another Klasse leaves the default",
       without(kStation, "Klasse=1\r\n") + "Klasse=7\r\n" + kBus + kSlave, "12 Mbit/s", 0, 2},
      {"no section for the baud-rate text", kStation + kBus + kSlave, "1.5 Mbit/s", 99, 0},
      {"a bus time missing", kStation + without(kBus, "Ttr=70000\r\n") + kSlave, "12 Mbit/s", 99, 0},
      {"no IfakDll", without(kStation, "IfakDll=dpmaster.dll\r\n") + kBus + kSlave, "12 Mbit/s", 99, 0},
      {"a slave value missing", kStation + kBus + without(kSlave, "GroupIdent=0x0\r\n"), "12 Mbit/s", 99, 0},
      {"a slave value not in hexadecimal",
       kStation + kBus + without(kSlave, "S1Flag=0x80\r\n") + "S1Flag=80\r\n", "12 Mbit/s", 99, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    suite::testing::TempFolder dir("profi_ini");
    const std::string path = dir.put("profi.ini", c.text);
    platform::profile::clearCache();
    // Fresh for each case, so that values from an accepted file cannot show up in the check of a
    // refused one.
    ProfiSettings s;
    EXPECT_EQ(ReadProfiIni(path, c.baud, s), c.result);
    if (c.result == 0) {
      EXPECT_EQ(s.masterClass, c.masterClass);
    } else {
      EXPECT_TRUE(s.library.empty());  // nothing of a refused file is taken
    }
  }
  ProfiSettings s;
  EXPECT_EQ(ReadProfiIni("/nonexistent/profi.ini", "12 Mbit/s", s), 99);
}

}  // namespace
}  // namespace ctrllink
