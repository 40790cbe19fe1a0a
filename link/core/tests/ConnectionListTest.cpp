// The connection list of the main INI: a table of valid and invalid lists,
// the selection handed to the data fetch, and the dialog's OK and Cancel.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "link/core/ConnectionList.h"
#include "link/core/LinkConstants.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace ctrllink {
namespace {

// A valid list of two interfaces, serial and CAN USB; cases change keys.
std::map<std::string, std::string> validKeys() {
  // Each key is written as section/key. Interface 1 is chosen with port 2 and a search over
  // addresses 1 to 5, inside its ports 1 to 4 and addresses 0 to 31, so a case can break one rule
  // at a time.
  return {{"DatenHolen/AnzahlSchnittstellen", "2"},
          {"DatenHolen/AusgewaehlteSteuerung", "1"},
          {"DatenHolen/NrSchnittstelle", "2"},
          {"DatenHolen/MinAdresse", "1"},
          {"DatenHolen/MaxAdresse", "5"},
          {"Schnittstelle1/Anzeige", "Seriell"},
          {"Schnittstelle1/NameSchnittstelle", "COM"},
          {"Schnittstelle1/MinNrSchnittstelle", "1"},
          {"Schnittstelle1/MaxNrSchnittstelle", "4"},
          {"Schnittstelle1/MinAdresse", "0"},
          {"Schnittstelle1/MaxAdresse", "31"},
          {"Schnittstelle1/DefaultAdresse", "1"},
          {"Schnittstelle1/Einstellungen", "115200 e 8 1 selvar 0"},
          {"Schnittstelle2/Anzeige", "CAN USB"},
          {"Schnittstelle2/NameSchnittstelle", "CAN"},
          {"Schnittstelle2/MinNrSchnittstelle", "1"},
          {"Schnittstelle2/MaxNrSchnittstelle", "1"},
          {"Schnittstelle2/MinAdresse", "1"},
          {"Schnittstelle2/MaxAdresse", "127"},
          {"Schnittstelle2/DefaultAdresse", "1"},
          {"Schnittstelle2/Einstellungen", "PEAKUSB 500 kBit vintor"}};
}

// Groups the flat keys by section: "DatenHolen/MinAdresse" with value "1" becomes the line
// MinAdresse=1 under [DatenHolen]. Each path needs its slash, as the split relies on it.
std::string iniText(const std::map<std::string, std::string>& keys) {
  std::map<std::string, std::string> sections;
  for (const auto& [path, value] : keys) {
    const auto slash = path.find('/');
    sections[path.substr(0, slash)] += path.substr(slash + 1) + "=" + value + "\n";
  }
  std::string text;
  for (const auto& [name, body] : sections) text += "[" + name + "]\n" + body;
  return text;
}

class ConnectionListTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::profile::clearCache(); }
  std::string write(const std::map<std::string, std::string>& keys) {
    suite::testing::writeCrLf(dir_ / "TARVOS.ini", iniText(keys));
    // Every call writes to the same path, so without clearing the cache a later case could be
    // judged by the keys of an earlier one.
    platform::profile::clearCache();
    return dir_ / "TARVOS.ini";
  }
  suite::testing::TempFolder dir_{"connection-list"};
};

// Limits are tried just past their edge: search address 32 against the highest 31, or a search
// from 6 to 5. Not every odd value is an error: a count or lowest port of 0 is accepted, and so is
// chosen port 2 under a lowest port of 3, while port 5 above the highest 4 is not.
TEST_F(ConnectionListTest, ListsAreValidOnlyWhenCompleteAndConsistent) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> change;  // "" removes the key
    bool valid;
  } cases[] = {
      {"the valid list", {}, true},
      {"no count", {{"DatenHolen/AnzahlSchnittstellen", ""}}, false},
      {"count 0 reads as one interface", {{"DatenHolen/AnzahlSchnittstellen", "0"}}, true},
      {"lowest port 0 reads as 1", {{"Schnittstelle1/MinNrSchnittstelle", "0"}}, true},
      {"highest port below the lowest",
       {{"Schnittstelle1/MinNrSchnittstelle", "3"}, {"Schnittstelle1/MaxNrSchnittstelle", "2"}},
       false},
      {"PEAKUSB with three tokens", {{"Schnittstelle1/Einstellungen", "PEAKUSB 250 kBit vintor"}}, true},
      {"PEAKUSB with two tokens", {{"Schnittstelle2/Einstellungen", "PEAKUSB 500 vintor"}}, false},
      {"serial with five tokens", {{"Schnittstelle1/Einstellungen", "115200 e 8 1 selvar"}}, false},
      {"chosen port above the highest", {{"DatenHolen/NrSchnittstelle", "5"}}, false},
      {"chosen port below the lowest",
       {{"Schnittstelle1/MinNrSchnittstelle", "3"}, {"DatenHolen/NrSchnittstelle", "2"}},
       true},
      {"chosen interface beyond the list", {{"DatenHolen/AusgewaehlteSteuerung", "3"}}, false},
      {"search above the interface's addresses", {{"DatenHolen/MaxAdresse", "32"}}, false},
      {"search reversed", {{"DatenHolen/MinAdresse", "6"}}, false},
      {"a missing key of the second interface", {{"Schnittstelle2/DefaultAdresse", ""}}, false},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, so changes do not add up from one case to the next.
    auto keys = validKeys();
    for (const auto& [k, v] : c.change) {
      if (v.empty())
        keys.erase(k);
      else
        keys[k] = v;
    }
    ConnectionList list(write(keys));
    // The result of Read, the later IsValid and the interfaces must agree: an invalid list leaves
    // no interfaces behind, not even those that were read without error.
    EXPECT_EQ(list.Read(), c.valid) << c.name;
    EXPECT_EQ(list.IsValid(), c.valid) << c.name;
    EXPECT_EQ(list.Interfaces().empty(), !c.valid) << c.name;
  }
}

TEST_F(ConnectionListTest, SelectionCarriesTheChosenInterfacesSettings) {
  auto keys = validKeys();
  ConnectionList list(write(keys));
  ConnectionSelection s;
  // 77 fits no interface of the list, so it shows whether GetSelection wrote the port: here it
  // must become 2, and further down, with an invalid list, it must stay.
  s.port = 77;
  ASSERT_TRUE(list.Read());
  ASSERT_TRUE(list.GetSelection(s));
  EXPECT_EQ(s.interfaceNumber, 1);
  EXPECT_EQ(s.port, 2);
  EXPECT_EQ(s.firstAddress, 1);
  EXPECT_EQ(s.lastAddress, 5);
  EXPECT_EQ(s.type, LinkType::kSerial);
  EXPECT_EQ(s.library, "selvar");
  // Five texts are checked in one string: 115200, e, 8, 1 and 0. The library name stands between
  // stop bits and handshake in the settings line, so this also shows that it was taken out at the
  // right place.
  EXPECT_EQ(s.baudRate + s.parity + s.dataBits + s.stopBits + s.handshake, "115200e810");
  // The choice changes in memory only; the selection follows it without another Read.
  list.SetChosenInterface(2);
  ASSERT_TRUE(list.GetSelection(s));
  EXPECT_EQ(s.type, LinkType::kCanUsb);
  // The bus setting joins the two middle words of "PEAKUSB 500 kBit vintor" again with a space.
  EXPECT_EQ(s.busSetting, "500 kBit");
  // The same structure still held 115200 from the serial interface; the CAN selection has to clear
  // it rather than leave it standing.
  EXPECT_EQ(s.baudRate, "");

  // One missing key makes the whole list invalid, even though both interfaces are complete.
  keys.erase("DatenHolen/MaxAdresse");
  ConnectionList invalid(write(keys));
  EXPECT_FALSE(invalid.Read());
  s.port = 77;
  EXPECT_FALSE(invalid.GetSelection(s));
  EXPECT_EQ(s.port, 77) << "results untouched";
}

TEST_F(ConnectionListTest, StoreChecksAddressesAndWritesTheChoice) {
  const std::string ini = write(validKeys());
  ConnectionList list(ini);
  ASSERT_TRUE(list.Read());
  // The refused pairs are an empty address, a reversed range, 32 above the interface's highest
  // address 31, and a number with a letter after it. The range 7 to 7 is accepted: first and last
  // may be equal.
  struct Case {
    const char* first;
    const char* last;
    int result;
  } cases[] = {{"", "5", ConnectionListResult::kBadAddresses},
               {"3", "2", ConnectionListResult::kBadAddresses},
               {"0", "32", ConnectionListResult::kBadAddresses},
               {"1x", "2", ConnectionListResult::kBadAddresses},
               {"7", "7", ConnectionListResult::kStored}};
  for (const Case& c : cases)
    EXPECT_EQ(list.Store(c.first, c.last, "3"), c.result) << c.first << "-" << c.last;
  // The cache is dropped so that the values checked come from the file and not from memory.
  platform::profile::clearCache();
  // All five calls pass port 3, but only the last one is accepted, so the file holds its port and
  // the address 7 twice.
  EXPECT_EQ(platform::profile::getString(ini, "DatenHolen", "NrSchnittstelle", ""), "3");
  EXPECT_EQ(platform::profile::getString(ini, "DatenHolen", "MinAdresse", ""), "7");
  EXPECT_EQ(platform::profile::getString(ini, "DatenHolen", "MaxAdresse", ""), "7");

  // A changed interface that is not stored is dropped by reading again
  // (Cancel); a CAN interface keeps the stored port.
  list.SetChosenInterface(2);
  EXPECT_TRUE(list.Read());
  EXPECT_EQ(list.ChosenInterface(), 1);
  list.SetChosenInterface(2);
  ASSERT_EQ(list.Store("10", "20", "4"), ConnectionListResult::kStored);
  // The stored port 3 stays although "4" was passed and the CAN interface itself only has port 1.
  EXPECT_EQ(list.Port(), 3);
  platform::profile::clearCache();
  EXPECT_EQ(platform::profile::getString(ini, "DatenHolen", "AusgewaehlteSteuerung", ""), "2");
}

TEST_F(ConnectionListTest, UnwritableMainIniIsReported) {
  const std::string ini = write(validKeys());
  ConnectionList list(ini);
  // The list is read while the file still exists, so it is valid and Store gets as far as writing.
  ASSERT_TRUE(list.Read());
  // A folder where the file was: no user, root included, can write it.
  std::filesystem::remove(ini);
  std::filesystem::create_directory(ini);
  platform::profile::clearCache();
  // Addresses 1 to 2 and port 1 suit the chosen interface, so the failed write is the one reason
  // left for the result.
  EXPECT_EQ(list.Store("1", "2", "1"), ConnectionListResult::kNotWritten);
}

}  // namespace
}  // namespace ctrllink
