#include "scenario/DayBusTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/core/CBusTableFallback.h"
#include "link/core/LinkConstants.h"
#include "platform/testing/FileBytes.h"
#include "records/BusTabelle.h"
#include "records/CSRecordCodec.h"
#include "scenario/DayConstants.h"
#include "scenario/DayContext.h"

namespace scenario {

namespace {

using Table = std::vector<std::uint8_t>;

// The table the simulated controller holds, in the controller's byte order.
Table HeldTable(DayContext& day, std::string& error) {
  const std::string file = day.Work("held-bustabelle.abs");
  bool confirmed = false;
  day.serialSim.Command("bustable save " + file, &confirmed);
  Table table(fieldbus::kBusTableBytes);
  const CSRecordCodec codec;
  if (!confirmed ||
      codec.ReadBusTableFile(file, table.data(), table.data() + fieldbus::kBusHeaderBytes) != 0) {
    error = "the simulator did not write its table to " + file;
    return {};
  }
  codec.SwapTableByteOrder(table.data());
  return table;
}

// A table of the machine's bus as the day makes it, written as a
// "bustabelle.abs": the header's length in its place, data of a pattern.
bool WriteMachineTable(const std::string& file) {
  Table table(fieldbus::kBusTableBytes, 0);
  table[2] = fieldbus::kBusHeaderBytes >> 8;
  table[3] = fieldbus::kBusHeaderBytes & 0xFF;
  for (std::size_t i = fieldbus::kBusHeaderBytes; i < table.size(); ++i)
    table[i] = static_cast<std::uint8_t>(i % 251);
  const CSRecordCodec codec;
  codec.SwapTableByteOrder(table.data());
  return codec.WriteBusTableFile(file, table.data(), table.data() + fieldbus::kBusHeaderBytes) == 0;
}

}  // namespace

// 7. The serial controller on the older interface library, which has no
// bus-table requests: the link asks, lends its port to kvxtty, which fetches
// the table through the controller's monitor with the controller folder's
// script and hands it back. The first fetch meets a monitor whose dump lacks
// its end record: kvxtty's code comes back, the port returns to the link,
// the caller's buffer and the folder's table stay as they were; the second
// fetch brings the table the controller holds.
void FetchBusTableThroughMonitor(DayContext& day) {
  day.link = std::make_unique<DayLink>(day.UserIni("TARVOS.ini"));
  ctrllink::CReceiverProtoWnd& link = day.link->Link();
  link.BusTableFallback().SetControllerFolderLocator([&day] { return day.serialController; });
  ASSERT_EQ(day.link->Connect("selvar_alt.dll"), 0) << link.ConnectFailureText();
  // The status read first: the fetch is no first request, which the link would try again.
  std::uint32_t code = 0, value = 0;
  std::uint8_t status[ctrllink::kStatusBufferBytes] = {};
  const auto readStatus = [&] {
    return link.StatusHolen(day.link->Target(), ctrllink::kStatusCompletion, status, sizeof status, 0) == 0 &&
           day.link->Wait(ctrllink::kStatusCompletion, code, value) && code == 0;
  };
  ASSERT_TRUE(readStatus()) << day.link->ErrorText(code, value);
  // The controller holds a table of the machine's bus; the folder's (the
  // template's empty one) is left alone and the controller holds it again
  // at the end, as the rest of the day expects.
  const std::string machineTable = day.Work("machine-bustabelle.abs");
  ASSERT_TRUE(WriteMachineTable(machineTable));
  bool confirmed = false;
  day.serialSim.Command("bustable " + machineTable, &confirmed);
  ASSERT_TRUE(confirmed);
  std::string error;
  const Table held = HeldTable(day, error);
  ASSERT_EQ(held.size(), fieldbus::kBusTableBytes) << error;
  const std::string folderTable = suite::testing::readBytes(day.serialController + "/bustabelle.abs");
  ASSERT_NE(held, Table(fieldbus::kBusTableBytes, 0));
  DayContext::Say("connected through the older library; the controller holds the machine's table");

  Table fetched(fieldbus::kBusTableBytes, 0);
  const auto fetch = [&] {
    return link.BustabelleHolen(day.link->Target(), kBusTableFetched, fetched.data(),
                                static_cast<std::uint32_t>(fetched.size()), 0) == 0 &&
           day.link->Wait(kBusTableFetched, code, value);
  };
  day.serialSim.Command("monitor-fault noend", &confirmed);
  ASSERT_TRUE(confirmed);
  ASSERT_TRUE(fetch());
  // kvxtty's code for a monitor answer it cannot use.
  EXPECT_EQ(code, kTerminalWrongAnswer);
  DayContext::Say("the monitor's dump without its end record: kvxtty's code " + std::to_string(code));
  EXPECT_EQ(fetched, Table(fieldbus::kBusTableBytes, 0));
  EXPECT_EQ(suite::testing::readBytes(day.serialController + "/bustabelle.abs"), folderTable);
  day.serialSim.Command("monitor-fault none", &confirmed);
  ASSERT_TRUE(confirmed);

  ASSERT_TRUE(fetch());
  ASSERT_EQ(code, 0u) << day.link->ErrorText(code, value);
  EXPECT_EQ(fetched, held);
  EXPECT_TRUE(readStatus()) << "the port is the link's again: " << day.link->ErrorText(code, value);
  DayContext::Say("fetched again through kvxtty: the table the controller holds, " +
                  std::to_string(fetched.size()) + " bytes; the link has its port back");
  day.link.reset();
  day.serialSim.Command("bustable " + day.serialController + "/bustabelle.abs", &confirmed);
  EXPECT_TRUE(confirmed);
}

}  // namespace scenario
