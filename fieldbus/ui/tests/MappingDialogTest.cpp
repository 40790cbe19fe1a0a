// The mapping dialogs on the offscreen platform: the object picker on the
// shipped definition file, the CANopen transmit dialog's stored types and
// its OK and Cancel, and the byte groups of a Profibus-DP table.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "fieldbus/core/CBMDoc.h"
#include "fieldbus/core/tests/FieldbusTestSupport.h"
#include "fieldbus/ui/CBMvw.h"
#include "fieldbus/ui/CBusCanDlg.h"
#include "fieldbus/ui/CBusGruppenDlg.h"
#include "fieldbus/ui/CBusObjektDlg.h"
#include "fieldbus/ui/CMDIBMFrameWnd.h"
#include "fieldbus/ui/FieldbusUiConstants.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "platform/ui/tests/UiTestSupport.h"

namespace fieldbus::ui {
namespace {

using testing::MakeTable;

// Finds a dialog's control by id and widget type. It gives null when either does not fit, and the
// callers here use the result unchecked.
template <class W>
W* child(QDialog& d, std::uint32_t id) {
  return d.findChild<W*>(platform::ui::controlName(id));
}

// Common ground of the mapping tests. `modal` is a queue here: each dialog that opens takes the
// next function, and with the queue empty it is rejected.
class MappingDialogTest : public ::testing::Test {
 protected:
  MappingDialogTest() {
    platform::setProgramFolder(FIELDBUS_UI_RES);
    EXPECT_TRUE(library.load("d_mres.dll")) << library.errorText();
    platform::ui::setResourceLibrary(&library);
    platform::ui::setModalHook(
        [this](QDialog& d) { return modal.empty() ? int(QDialog::Rejected) : next(d); });
  }
  ~MappingDialogTest() override {
    platform::ui::setModalHook({});
    platform::ui::setResourceLibrary(nullptr);
    platform::setProgramFolder("");
  }
  // The function leaves the queue before it runs, because it may open a further dialog that has to
  // find its own function at the front.
  int next(QDialog& d) {
    auto f = modal.front();
    modal.erase(modal.begin());
    return f(d);
  }
  // The definition file in the test's folder; a test that needs other contents overwrites it there
  // before opening a dialog.
  std::string definition() const { return folder.path("d_KVX-Busmanager.def"); }

  // Has to stay the first member, so that the application object exists before the others are
  // built.
  struct AppFirst {
    AppFirst() { platform::ui::test::app(); }
  } appFirst;
  platform::res::ResourceLibrary library;
  testing::RecordingSink sink;
  testing::ControllerFolder folder;
  std::vector<std::function<int(QDialog&)>> modal;
};

// The picker's OK with the object at `object`, a value and an axis.
std::function<int(QDialog&)> pick(int object, const char* value, const char* axis) {
  // Captures the two text pointers, not copies of the texts, so the arguments must outlive the
  // returned function; string literals do.
  return [=](QDialog& d) {
    // The object comes first, since selecting it empties the value field and resets the axis. The
    // other order would lose the texts.
    child<QComboBox>(d, BmCtl::kObjects)->setCurrentIndex(object);
    child<QLineEdit>(d, BmCtl::kValue)->setText(value);
    child<QLineEdit>(d, BmCtl::kAxis)->setText(axis);
    d.accept();
    return d.result();
  };
}

TEST_F(MappingDialogTest, ThePickerAddsTheChosenObjectAndRefusesABadValue) {
  BlockLists lists;
  // With "12a" the picker's accept returns early, so the dialog's result is still 0, which is
  // Rejected, and no entry is added.
  modal = {pick(3, "12a", "")};
  EXPECT_EQ(CBusObjektDlg::EditBlock(lists, definition(), "CANORX", nullptr), QDialog::Rejected);
  EXPECT_EQ(sink.ids.back(), (std::vector<int>{20107, 20108}));
  EXPECT_TRUE(lists.refs.empty());
  // The same object with a plain number: accept goes through and the value 12 ends up in the
  // display name.
  modal = {pick(3, "12", "")};
  ASSERT_EQ(CBusObjektDlg::EditBlock(lists, definition(), "CANORX", nullptr), QDialog::Accepted);
  ASSERT_EQ(lists.descs.size(), 1u);
  EXPECT_EQ(lists.descs[0].displayName, "R-Parameter   12");
  // A refused definition file: its message, and the picker is not shown.
  folder.folder.put("d_KVX-Busmanager.def", "[Allg]\r\nName=other.def\r\n");
  EXPECT_EQ(CBusObjektDlg::EditBlock(lists, definition(), "CANORX", nullptr), QDialog::Rejected);
  EXPECT_EQ(sink.ids.back(), (std::vector<int>{20106}));
}

TEST_F(MappingDialogTest, TheCanTransmitDialogShowsAndWritesBackTheStoredTypes) {
  // Two transmit blocks of one entry each. They get types 17 and 254 below, so one run covers both
  // a Sync and a COS block.
  BusTabelle table = MakeTable(kBusCanOpen, {}, {{{0x3001, 0, -1, 4, 0}}, {{0x3003, 0, -1, 2, -1}}});
  table.txBlocks[0].transmissionType = 17;
  table.txBlocks[1].transmissionType = 254;
  table.txBlocks[1].blockMode = 3;
  // Kept for comparison, as the dialog works on `table` by reference.
  const BusTabelle before = table;
  std::vector<BlockLists> lists(2);
  lists[0].refs = {{0x3001, 0, -1}};
  lists[1].refs = {{0x3003, 0, -1}};
  // The first run only looks: type 17 appears as Sync with its number in the edit, type 254 as
  // COS. Then it cancels.
  modal = {[](QDialog& d) {
    EXPECT_EQ(child<QComboBox>(d, 19015)->currentText(), "Sync");
    EXPECT_EQ(child<QLineEdit>(d, 19013)->text(), "17");
    EXPECT_EQ(child<QComboBox>(d, 19016)->currentText(), "COS");
    EXPECT_FALSE(child<QPushButton>(d, 19019)->isEnabled());
    return int(QDialog::Rejected);
  }};
  {
    CBusCanDlg dialog(kTransmit, lists, table, definition());
    EXPECT_EQ(dialog.Run(), QDialog::Rejected);
  }
  // Comparing the controller images covers the whole transferred table at once, not just the
  // fields this test sets.
  EXPECT_EQ(ToControllerImage(table), ToControllerImage(before));

  // The second run presses OK without touching a field, so the stored types must survive the way
  // through the controls and back.
  modal = {[](QDialog& d) {
    d.accept();
    return d.result();
  }};
  CBusCanDlg dialog(kTransmit, lists, table, definition());
  ASSERT_EQ(dialog.Run(), QDialog::Accepted);
  EXPECT_EQ(table.txBlocks[0].transmissionType, 17);
  EXPECT_EQ(table.txBlocks[0].blockMode, 2u);
  EXPECT_EQ(table.txBlocks[1].transmissionType, 254);
  EXPECT_EQ(table.txBlocks[1].blockMode, 3u);
  // With one block of type 17 and one of type 254, the event count comes out as 1.
  EXPECT_EQ(table.canEventTxBlocks, 1);
}

TEST_F(MappingDialogTest, WithoutThePdoCountListTheDialogStaysShut) {
  std::string def = testing::ShippedDefinition();
  // The 23 characters are the 13 of the section header, 2 of the line end and 8 of "Anzahl=5". The
  // header is put back, so the section remains but has no count.
  def.replace(def.find("[PdoAnzahlRx]\r\nAnzahl=5"), 23, "[PdoAnzahlRx]");
  folder.folder.put("d_KVX-Busmanager.def", def);
  BusTabelle table = MakeTable(kBusCanOpen, {}, {});
  std::vector<BlockLists> lists(4);
  CBusCanDlg dialog(kReceive, lists, table, definition());
  EXPECT_EQ(dialog.Run(), QDialog::Rejected);
  // Run itself reports 20014 and returns Rejected; the queue is empty, so no test function plays a
  // part in it.
  EXPECT_EQ(sink.ids.back(), (std::vector<int>{20014}));
}

TEST_F(MappingDialogTest, TheProfibusGroupsFollowTheStoredTotal) {
  BusTabelle table = MakeTable(kBusProfibus, {}, {});
  // The dialog below is built but not run, so the total of 13 and the state of the buttons must
  // already be set by its constructor.
  table.txDataLength = 13;
  std::vector<BlockLists> lists(4);
  CBusGruppenDlg dialog(GroupDialogOf(kBusProfibus, kTransmit), lists, table, definition());
  EXPECT_EQ(dialog.controlText(19082), "13");
  EXPECT_TRUE(child<QPushButton>(dialog, 19085)->isEnabled());
  EXPECT_FALSE(child<QPushButton>(dialog, 19098)->isEnabled());
}

TEST_F(MappingDialogTest, TheReceiveCommandMapsObjectsIntoTheTable) {
  folder.folder.put("bustabelle.abs", testing::Fixture("canopen-two-blocks.abs"));
  auto doc = std::make_unique<CBMDoc>(folder.folder.path(), "d_");
  ASSERT_TRUE(doc->Open());
  // Not placed in an MDI area, so nothing else owns the window and the test deletes it at the end.
  auto* window = new CMDIBMFrameWnd(std::move(doc), nullptr, nullptr);
  window->view().AttachToLink();
  // The queue follows the order of opening: the receive dialog takes the first function, and the
  // click inside it opens the picker, which takes the second.
  modal = {[this](QDialog& d) {
             // PDO 2 gets an object through its picker, then OK.
             child<QComboBox>(d, 19026)->setCurrentIndex(2);
             child<QComboBox>(d, 19035)->setCurrentIndex(0);
             child<QPushButton>(d, 19032)->click();
             d.accept();
             return d.result();
           },
           pick(2, "", "")};
  // Returns only after both dialogs have ended, so the working table can be checked right away.
  ASSERT_TRUE(window->view().runCommand(BmCmd::kReceive));
  const BusTabelle& t = window->document().Working();
  EXPECT_EQ(t.rxBlocksInUse, 2);
  // Blocks count from 0, so PDO 2 is at index 1. The picked object must show up in its entry, its
  // marker and its name list alike.
  EXPECT_EQ(t.rxBlocks[1].entries[0].objectNumber, 0x2003);
  EXPECT_EQ(t.rxBlocks[1].receiveMarker, 4);
  EXPECT_STREQ(t.rxLists[1], "Steuerwort;");
  delete window;
}

}  // namespace
}  // namespace fieldbus::ui
