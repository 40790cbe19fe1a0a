// The commands of the fieldbus view.
#include "fieldbus/core/CBMDoc.h"
#include "fieldbus/core/FieldbusConstants.h"
#include "fieldbus/ui/CBMvw.h"
#include "fieldbus/ui/CBusCanDlg.h"
#include "fieldbus/ui/CBusGruppenDlg.h"
#include "fieldbus/ui/CBusTabellenDlg.h"
#include "fieldbus/ui/FieldbusUiConstants.h"
#include "platform/ui/MessageBox.h"
#include "project/model/Messages.h"
#include "project/model/WindowHost.h"

namespace fieldbus::ui {

using platform::ui::CommandUi;
using project::model::Message;
using project::model::showMessage;

void CBMvw::buildCommands() {
  auto& c = commands();
  // Builds the update rule of a bus type command; variant -1 accepts any variant. An untyped table
  // enables all types, a typed one only its own, so changing type means resetting first. For
  // example, with Interbus variant 1, kInterbusVariant1 is checked and enabled while kInterbus,
  // which asks for variant 0, and kProfibus are unchecked and disabled.
  const auto busRule = [this](std::uint8_t type, int variant) {
    return [this, type, variant](CommandUi& ui) {
      const BusTabelle& t = x_doc.Working();
      const bool same = t.busType == type && (variant < 0 || t.interbusVariant == variant);
      ui.SetCheck(same);
      ui.Enable(editable() && (t.busType == kBusNone || same));
    };
  };
  c.on(
      BmCmd::kProfibus, [this] { ChooseBusType(BmCmd::kProfibus, kBusProfibus, 0); },
      busRule(kBusProfibus, -1));
  c.on(
      BmCmd::kCanOpen, [this] { ChooseBusType(BmCmd::kCanOpen, kBusCanOpen, 0); }, busRule(kBusCanOpen, -1));
  c.on(
      BmCmd::kInterbus, [this] { ChooseBusType(BmCmd::kInterbus, kBusInterbus, 0); },
      busRule(kBusInterbus, 0));
  c.on(
      BmCmd::kInterbusVariant1, [this] { ChooseBusType(BmCmd::kInterbusVariant1, kBusInterbus, 1); },
      busRule(kBusInterbus, 1));
  const auto whenTyped = [this](CommandUi& ui) { ui.Enable(editable() && busType() != kBusNone); };
  c.on(
      BmCmd::kOverview, [this] { OnEditOverview(); }, whenTyped);
  c.on(
      BmCmd::kTransmit, [this] { OnEditMapping(kTransmit); }, whenTyped);
  c.on(
      BmCmd::kReceive, [this] { OnEditMapping(kReceive); }, whenTyped);
  // Only the result 1 enables saving, and not while the exchange is awaiting an answer.
  c.on(
      BmCmd::kSave, [this] { x_doc.SaveBusTable(); },
      [this](CommandUi& ui) { ui.Enable(x_doc.IsTableModified() == 1 && !x_exchange->Awaiting()); });
  c.on(BmCmd::kHelp, [this] {
    if (x_host) x_host->ShowKindHelp(kHelpKey, 0);
  });
}

// A bus type command: on a table of that type it asks whether to start
// anew; otherwise it gives the table the type and opens the overview.
void CBMvw::ChooseBusType(std::uint32_t command, std::uint8_t type, std::uint8_t variant) {
  const BusTabelle& t = x_doc.Working();
  // The variant counts for Interbus alone; the other types ignore it here, as their rules do with
  // -1.
  const bool same = t.busType == type && (type != kBusInterbus || t.interbusVariant == variant);
  if (same) {
    Message question;
    question.text(command == BmCmd::kCanOpen ? BmText::kCanOpenResetQuestion : BmText::kResetQuestion);
    question.buttons = project::model::MessageButtons::OkCancel;
    if (showMessage(question) != project::model::kAnswerOk) return;
    x_doc.ClearTable(x_doc.Working());
    ShowTable();
    return;
  }
  // The type has to be set first, because OnEditOverview() opens its dialog only on a typed table.
  x_doc.SetBusType(type, variant);
  OnEditOverview();
}

// The mapping dialog of the table's bus for one direction, on copies of the
// direction's lists; its OK gives the document the new lists and blocks.
void CBMvw::OnEditMapping(Direction d) {
  const std::uint8_t type = busType();
  if (type == kBusCanOpen || type == kBusProfibus || type == kBusInterbus) {
    // Interbus has three byte groups, so only its first three blocks are copied out and later
    // copied back.
    const std::size_t blocks = type == kBusInterbus ? 3 : kBusBlocks;
    std::vector<BlockLists> lists;
    // The dialogs edit these copies, so a cancelled dialog leaves the document's lists as they
    // were.
    for (std::size_t i = 0; i < blocks; ++i) lists.push_back(x_doc.Lists(d, i));
    bool accepted = false;
    int total = 0;
    if (type == kBusCanOpen) {
      CBusCanDlg dialog(d, lists, x_doc.Working(), x_doc.DefinitionPath(), this);
      accepted = dialog.Run() == QDialog::Accepted;
    } else {
      CBusGruppenDlg dialog(GroupDialogOf(type, d), lists, x_doc.Working(), x_doc.DefinitionPath(), this);
      accepted = platform::ui::execModal(dialog) == QDialog::Accepted;
      total = dialog.TotalBytes();
    }
    if (accepted) {
      // The lists go back before TableFromLists() is called for the direction.
      for (std::size_t i = 0; i < blocks; ++i) x_doc.Lists(d, i) = lists[i];
      x_doc.TableFromLists(d, x_doc.Working());
      BusTabelle& t = x_doc.Working();
      // Only the group dialogs supply a total, and only Interbus stores it here, in the length
      // byte of the edited direction. It is set after TableFromLists() has run, and the cast keeps
      // just the low eight bits.
      if (type == kBusInterbus)
        (d == kReceive ? t.rxDataLength : t.txDataLength) = static_cast<std::uint8_t>(total);
      if (type == kBusProfibus) x_doc.BuildProfibusIdentifiers();
    }
  }
  ShowTable();
}

// An untyped table skips the dialog, but the text is redrawn either way, also after a cancel.
void CBMvw::OnEditOverview() {
  if (busType() != kBusNone) {
    CBusTabellenDlg dialog(x_doc.Working(), this);
    platform::ui::execModal(dialog);
  }
  ShowTable();
}

}  // namespace fieldbus::ui
