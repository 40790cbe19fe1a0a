// The mask view's commands: writing, reading and resetting through the
// document's value exchange, printing and copying the family's listing, help.
#include <QApplication>
#include <QClipboard>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "masks/core/CMDDoc.h"
#include "masks/core/CMDatenKommWnd.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/MaskPrintListing.h"
#include "masks/ui/CMDvw.h"
#include "masks/ui/CMaskEdit.h"
#include "masks/ui/MaskPrinter.h"
#include "masks/ui/MaskUiIds.h"
#include "platform/ui/CommandMap.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "project/model/WindowHost.h"

namespace masks::ui {

using platform::ui::CommandUi;

namespace {

// The outer collection can hold several lists that are all empty, so its size alone doesn't tell
// whether anything changed.
bool anyChanged(CMDDoc& doc) {
  for (const RecordList& list : doc.CollectChangedDefinitions())
    if (!list.empty()) return true;
  return false;
}

}  // namespace

void CMDvw::BindCommands(platform::ui::CommandMap& c) {
  CMDDoc* doc = &x_doc;
  // The lambda copies the pointer, because the update handlers run long after BindCommands has
  // returned and a reference to the local would dangle.
  const auto exchangeReady = [doc] { return doc->IsConnected() && !doc->IsOutOfStep() && doc->Komm(); };
  c.on(
      ids::kCmdWrite, [this] { OnWrite(); },
      [doc, exchangeReady](CommandUi& ui) { ui.Enable(exchangeReady() && anyChanged(*doc)); });
  c.on(
      ids::kCmdRead, [this] { OnRead(); },
      [doc](CommandUi& ui) {
        // Unlike the other exchange commands, reading stays enabled without a connection: OnRead
        // then builds the comparison list instead of calling ReadAll.
        ui.Enable(!doc->IsOutOfStep() && doc->Komm());
        // The check mark stands for an open comparison list, which the next call of OnRead closes,
        // so the command works as a toggle.
        ui.SetCheck(doc->FindView(kCompareListWindow) != nullptr);
      });
  c.on(
      ids::kCmdReset, [this] { OnReset(); }, [exchangeReady](CommandUi& ui) { ui.Enable(exchangeReady()); });
  c.on(
      ids::kCmdReadIntoDocument, [this] { OnReadIntoDocument(); },
      [exchangeReady](CommandUi& ui) { ui.Enable(exchangeReady()); });
  c.on(ids::kCmdIntroduction, [this] {
    if (x_host && x_doc.GetMaskSet()) x_host->ShowIntroduction(x_doc.GetMaskSet()->helpKey, true);
  });
  c.on(ids::kCmdHelpIndex, [this] {
    if (x_host && x_doc.GetMaskSet()) x_host->ShowKindHelp(x_doc.GetMaskSet()->helpKey, 0);
  });
  c.on(ids::kCmdCopy, [this] { OnCopy(); });
  c.on(ids::kCmdPrint, [this] { OnPrint(); });
  c.on(ids::kCmdPrintPreview, [this] { OnPrintPreview(); });
}

void CMDvw::OnWrite() {
  // A menu or shortcut need not take the focus from an edit, so its typed value may not be in the
  // document yet. It is committed before the changed definitions are collected, or the write would
  // miss it. The parent test leaves out edits that sit in another view's canvas.
  if (auto* edit = qobject_cast<CMaskEdit*>(QApplication::focusWidget());
      edit && edit->parentWidget() == x_canvas)
    x_doc.CommitEdit(*this, edit->Link().Id());
  if (CMDatenKommWnd* komm = x_doc.Komm()) komm->WriteLists(x_doc.CollectChangedDefinitions());
  // The list goes away after a write, even when Komm() gave nothing to write through.
  if (x_doc.FindView(kCompareListWindow)) x_doc.CloseWindow(kCompareListWindow);
}

void CMDvw::OnRead() {
  if (x_doc.FindView(kCompareListWindow)) {
    x_doc.CloseWindow(kCompareListWindow);
    return;
  }
  if (!x_doc.IsConnected())
    x_doc.BuildCompareList(1);
  else if (CMDatenKommWnd* komm = x_doc.Komm())
    komm->ReadAll(2);
}

void CMDvw::OnReset() {
  if (!x_doc.Ask(project::model::Message().text(MdText::kResetQuestion))) return;
  if (CMDatenKommWnd* komm = x_doc.Komm()) komm->SoftwareReset();
}

void CMDvw::OnReadIntoDocument() {
  if (CMDatenKommWnd* komm = x_doc.Komm()) komm->ReadAll(3);
  x_doc.CloseWindow(kCompareListWindow);
  x_doc.CloseWindow(kAxisCompareWindow);
}

void CMDvw::OnCopy() {
  // Before any print preparation the clipboard gets an empty text.
  QApplication::clipboard()->setText(platform::ui::fromCp1252(ListingCopyText(x_doc.PrintLines())));
}

// A control's own context counts only in windows below kFirstListWindow. Otherwise the window's
// help id decides: an id of 12 becomes 12 + kHelpIdBase, while 0 stays 0 and is not moved to the
// base.
void CMDvw::OnHelp(std::uint32_t context) {
  if (!x_host || !x_doc.GetMaskSet()) return;
  const CFensterliste* list = x_doc.GetFensterliste();
  const std::uint32_t helpId = list ? list->GetHilfeId(x_number) : 0;
  if (x_number < kFirstListWindow && context != 0) {
    x_host->ShowKindHelp(x_doc.GetMaskSet()->helpKey, context);
    return;
  }
  x_host->ShowKindHelp(x_doc.GetMaskSet()->helpKey, helpId ? helpId + view::kHelpIdBase : 0);
}

int CMDvw::OnPreparePrinting() { return MaskPrinter(x_doc).Prepare(); }

void CMDvw::OnPrint() {
  QPrinter printer(QPrinter::HighResolution);
  const int pages = OnPreparePrinting();
  // The page count has to be known before the dialog opens, since it sets both the preset range
  // and its limits: 5 pages give 1 to 5.
  printer.setFromTo(1, pages);
  QPrintDialog dialog(&printer, this);
  dialog.setMinMax(1, pages);
  if (platform::ui::execModal(dialog) != QDialog::Accepted) return;
  // The MaskPrinter that counted the pages is gone by now; this new one shares only the document
  // with it.
  MaskPrinter(x_doc).PrintAll(printer);
}

void CMDvw::OnPrintPreview() {
  QPrinter printer(QPrinter::HighResolution);
  OnPreparePrinting();
  QPrintPreviewDialog dialog(&printer, this);
  // The preview asks for painting again whenever its layout changes, so the slot may run several
  // times and makes a new MaskPrinter for each run.
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* p) { MaskPrinter(x_doc).PrintAll(*p); });
  platform::ui::execModal(dialog);
}

}  // namespace masks::ui
