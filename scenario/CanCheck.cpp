/*
 * Takes the CAN controller through identification, a write whose answer is dropped, a read back
 * and a second write. Each request is started on the link with a completion number and then
 * awaited through DayLink, which hands back its code and value before the next request starts. The
 * adapter's INI file is written first, since the connection is made with the library in the same
 * folder.
 */
#include "scenario/CanCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "iflib/contract/ProtoResult.h"
#include "link/core/CKvxCan.h"
#include "link/core/LinkConnection.h"
#include "link/core/LinkConstants.h"
#include "records/ParamDefEintrag.h"
#include "scenario/DayConstants.h"
#include "scenario/DayContext.h"
#include "scenario/DayLink.h"

namespace scenario {

namespace {

constexpr std::uint32_t kCanIdentified = 0x0611;
constexpr std::uint32_t kCanValueDone = 0x0612;
// The node's first parameter: object 0x2001, one byte, no factor.
constexpr const char* kCanObject = "2001 00 1";
constexpr const char* kCanValue = "77";

// The caller owns the record and must keep it alive while a record list points to it. The text in
// value has to fit the record's field.
std::unique_ptr<ParamDefEintrag> CanValue(const char* value) {
  auto r = NewParamDefEintrag();
  std::strcpy(r->controllerText, kCanObject);
  r->number = '1';
  std::strcpy(r->minText, "0");
  r->decimals = '0';
  std::strcpy(r->value, value);
  return r;
}

}  // namespace

// A failed ASSERT leaves only this function, so a caller that must not go on has to look for the
// fatal failure itself.
void ReachCanController(DayContext& day) {
  // The adapter's settings, beside the library the controller names.
  const std::filesystem::path folder = std::filesystem::path(day.projectFile).parent_path() / kCanFolder;
  const std::string bus = day.canBus.substr(day.canBus.find(':') + 1);
  // The temporary stream closes at the end of this statement, so the file is complete before
  // Connect. Binary mode keeps the CR LF line ends as written.
  std::ofstream(folder / "can.ini", std::ios::binary)
      << "[STATION]\r\nPortNr=378\r\nInterrupt=7\r\nHwTyp=HW-DONGLE-SJA\r\nPlugin=virtualcan\r\nInterface="
      << bus << "\r\n[500K]\r\nBtr0Btr1=1C\r\n";

  DayLink can(day.UserIni("TARVOS.ini"));
  ctrllink::CReceiverProtoWnd& link = can.Link();
  // Replaces the serial transport factory that DayLink's constructor installed, so it has to come
  // before Connect.
  link.SetTransportFactory([](const ctrllink::LinkConnection& c) {
    auto transport = std::make_unique<ctrllink::CKvxCan>();
    transport->ApplyConnection(c);
    return transport;
  });
  link.SetStationProvider([] { return std::uint8_t{kCanNode}; });
  ctrllink::LinkConnection c;
  c.Set(ctrllink::LinkType::kCanUsb, (folder / "vintor.dll").string(), platform::msg::Hwnd::Null, 1, "", "",
        "", "", "", "", "500K");
  ASSERT_EQ(link.Connect(c), 0) << link.ConnectFailureText();
  char ident[200] = {};
  std::uint32_t code = 0, value = 0;
  ASSERT_EQ(link.ProjektKennungHolen(can.Target(), kCanIdentified, ident, sizeof ident, 0, kCanNode), 0);
  ASSERT_TRUE(can.Wait(kCanIdentified, code, value));
  ASSERT_EQ(code, 0u) << can.ErrorText(code, value);
  DayContext::Say(std::string("CAN controller identified: ") + ident);

  auto sent = CanValue(kCanValue);
  // The list holds bare pointers; "sent" stays the owner and must live until the second write
  // below has completed.
  const iflib::ProtoRecordList records{sent.get()};
  bool confirmed = false;
  // The simulator has to confirm the drop before the write goes out, or the write could still be
  // answered.
  day.canSim.Command("drop", &confirmed);
  ASSERT_TRUE(confirmed);
  // The 0 returned here only says that the request was started; its outcome arrives with the
  // completion below.
  ASSERT_EQ(link.RMWerteSenden(can.Target(), kCanValueDone, "M", records, "", 0, 0), 0);
  ASSERT_TRUE(can.Wait(kCanValueDone, code, value));
  // The wait itself succeeds: the link reports the timeout as a normal completion, which must come
  // within kLinkAnswerMs.
  EXPECT_EQ(code, static_cast<std::uint32_t>(iflib::ProtoResult::kTimeout));
  DayContext::Say("the answer to the write was lost: " + can.ErrorText(code, value));

  // The node took the value before its answer went missing.
  auto held = CanValue("0");
  // The record starts with "0", so a 77 in it after the read has come from the node.
  iflib::ProtoRecordList read{held.get()};
  // The write's completion number can be used again because Wait removed the earlier entry.
  ASSERT_EQ(link.RMWerteHolen(can.Target(), kCanValueDone, "M", read, "", 0, 0), 0);
  ASSERT_TRUE(can.Wait(kCanValueDone, code, value));
  ASSERT_EQ(code, 0u) << can.ErrorText(code, value);
  EXPECT_STREQ(held->value, kCanValue);
  ASSERT_EQ(link.RMWerteSenden(can.Target(), kCanValueDone, "M", records, "", 0, 0), 0);
  ASSERT_TRUE(can.Wait(kCanValueDone, code, value));
  ASSERT_EQ(code, 0u) << can.ErrorText(code, value);
  DayContext::Say(std::string("written again; the node holds ") + held->value);
}

}  // namespace scenario
