/*
 * Carries a mask document from construction through opening its windows to saving and closing.
 * Typed text is first committed from the views into the document's values, and SaveTables then
 * writes the tables of the panels marked in changedSinceSaved_; modified_ decides whether the user
 * is asked at all. A refused commit or a failed save keeps the document open. The window files and
 * the layout are written separately by WriteFilesAtClose, at the latest in the destructor.
 */
#include "masks/core/CMDDoc.h"

#include "masks/core/CMDatenKommWnd.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/MDocUi.h"
#include "project/model/FensterLayout.h"

namespace masks {

using project::model::Message;
using project::model::MessageButtons;

CMDDoc::CMDDoc(DocSetup setup, int prefixTextId, int listTitleTextId)
    : setup_(std::move(setup)), set_(setup_.maskSet), ui_(setup_.ui), link_(setup_.link) {
  axisCount_ = setup_.axisCount;
  // There is one panel more than there are axes: three axes give panels 0 to 3, and a document
  // without axes still has panel 0.
  panelCount_ = axisCount_ + 1;
  changedSinceExchange_.assign(static_cast<std::size_t>(panelCount_), 0);
  changedSinceSaved_.assign(static_cast<std::size_t>(panelCount_), 0);
  prefix_ = project::model::textById(prefixTextId);
  listTitle_ = project::model::textById(listTitleTextId);
}

CMDDoc::~CMDDoc() {
  WriteFilesAtClose();
  if (komm_) komm_->Destroy();
}

int CMDDoc::Tell(Message message) {
  // The message was passed by value, so putting the prefix in front does not change the caller's
  // copy.
  message.parts.insert(message.parts.begin(), project::model::MessagePart{0, {}, prefix_});
  return project::model::showMessage(message);
}

bool CMDDoc::Ask(Message message) {
  message.buttons = MessageButtons::YesNo;
  return Tell(std::move(message)) == project::model::kAnswerYes;
}

void CMDDoc::TellLinkError(int textId, std::uint32_t code, std::uint32_t value) {
  const std::string linkText = link_ ? link_->ErrorText(code, value) : std::string();
  Tell(Message().text(textId).literal("\n\n" + linkText));
}

bool CMDDoc::OnNewDocument() {
  if (loadResult_ != LoadResult::kOk) return false;
  // Only active windows that have controls are opened, and the main window is left out even when
  // the layout marks it active.
  for (const auto& w : list_->windows())
    if (layout_.GetAktiv(w->number) && w->number > kMainWindowNumber && !w->controls.empty())
      OpenWindow(w->number);
  komm_ = std::make_unique<CMDatenKommWnd>();
  return komm_->Create(*this);
}

bool CMDDoc::OnCloseDocument() {
  // The active marks are rebuilt from the views open now, without the list windows, and
  // WriteFilesAtClose later stores them. This happens even if the close is then refused.
  layout_.ClearAktiv();
  int refused = 0;
  // Runs over a copy, so the loop stays valid if views_ changes on the way. A refusal does not end
  // it: the remaining views are still committed and marked active.
  for (CMDvw* view : std::vector<CMDvw*>(views_)) {
    if (view->GetWindowNumber() < kFirstListWindow) layout_.SetAktiv(view->GetWindowNumber());
    if (const int r = CommitModifiedEdits(*view); r != 0) refused = r;
  }
  if (refused != 0) return false;
  // Has to be set before the frames close, because CanCloseFrame then skips the save question for
  // the last view.
  closed_ = true;
  for (CMDvw* view : std::vector<CMDvw*>(views_)) view->CloseFrame();
  return true;
}

bool CMDDoc::CanCloseFrame(CMDvw& view) {
  if (CommitModifiedEdits(view) != 0) return false;
  // Closing one of several views leaves the document open, so only the last one asks about saving.
  if (views_.size() > 1 || closed_) return true;
  return SaveModified();
}

// Goes on after a refused edit so that each modified one is tried, and returns the last error. An
// unknown window counts as having nothing to commit.
int CMDDoc::CommitModifiedEdits(CMDvw& view) {
  const std::vector<ControlEintrag>* controls =
      list_ ? list_->GetFensterWert(view.GetWindowNumber()) : nullptr;
  if (!controls) return 0;
  int result = 0;
  for (const ControlEintrag& c : *controls) {
    const bool edit =
        c.kind == ControlKind::Edit || c.kind == ControlKind::HexEdit || c.kind == ControlKind::BinEdit;
    if (!edit || !view.IsControlModified(c.id)) continue;
    if (const int r = CommitEdit(view, c.id); r != 0) result = r;
  }
  return result;
}

bool CMDDoc::SaveModified() {
  if (!modified_) return true;
  if (!Ask(Message().text(MdText::kSaveQuestion))) {
    modified_ = false;  // No discards the changes
    return true;
  }
  return SaveTables() == 0;
}

void CMDDoc::SaveModifiedUntilDone() {
  while (!SaveModified()) {}
}

int CMDDoc::SaveTables() {
  if (panelCount_ < 1) {
    modified_ = false;
    return 0;
  }
  for (int p = 0; p < panelCount_; ++p) {
    const auto i = static_cast<std::size_t>(p);
    // Marks are cleared panel by panel. If panel 2 of 4 fails, panels 0 and 1 are already unmarked
    // and modified_ stays true, so the next attempt writes only from panel 2 on.
    if (changedSinceSaved_[i] != 1) continue;
    const std::string path = setup_.controllerFolder + set_->panelNames[i];
    if (tables_[i].Save(path) != 0) {
      Tell(Message().text(MdText::kSaveFailed, {path}));
      return ValueResult::kSaveFailed;
    }
    changedSinceSaved_[i] = 0;
  }
  modified_ = false;
  return 0;
}

void CMDDoc::OnSave() {
  // The change marks go only after a successful save, but an open comparison list is closed either
  // way.
  if (SaveTables() == 0) ClearChangeMarks();
  if (FindView(kCompareListWindow)) CloseWindow(kCompareListWindow);
}

void CMDDoc::OnCloseAll() {
  if (SaveModified()) OnCloseDocument();
}

void CMDDoc::OnShowMainWindow() {
  if (CMDvw* v = FindView(kMainWindowNumber))
    v->ActivateFrame();
  else
    OpenWindow(kMainWindowNumber);
}

void CMDDoc::WriteFilesAtClose() {
  // These tests stand before the flag is set, so a call on a document that did not load does not
  // use up the single run. Once past them, a failed write is not repeated.
  if (filesWritten_ || loadResult_ != LoadResult::kOk || !set_ || !list_) return;
  filesWritten_ = true;
  const std::string& folder = setup_.controllerFolder;
  if (writeBinary_) {
    const std::string windowFile = folder + configuration_.binaryFile;
    if (list_->WriteBinaryFiles(windowFile, folder + setup_.languagePrefix + configuration_.pictureFile) != 0)
      Tell(Message().text(MdText::kWindowFileNotWritten, {windowFile}));
  }
  project::model::WriteLayout(layout_, folder + set_->layoutFile, configuration_.countKey,
                              configuration_.sectionPrefix);
}

}  // namespace masks
