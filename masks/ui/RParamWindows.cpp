/*
 * Opens, shows and closes the one R-parameter document of the current controller. Opening passes a
 * chain of checks, fills the mask set, generates the top window, and keeps the document only once
 * its load, first frame and start have succeeded. The project configuration holds the mask set,
 * while this class holds the document and the receiver link. Closing goes the other way round:
 * save, close the document, free it, then free the set it was using. Closing the last frame by
 * hand also frees the document, through OnFrameClosed.
 */
#include "masks/ui/RParamWindows.h"

#include <QMdiArea>

#include "link/core/CReceiverProtoWnd.h"
#include "masks/core/CMDatenKommWnd.h"
#include "masks/core/CRParamFensterGenerator.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/MaskenSatz.h"
#include "masks/core/RParamProjectInput.h"
#include "masks/ui/MaskDocFrames.h"
#include "masks/ui/MaskUiIds.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectEnvironment.h"
#include "project/model/WindowHost.h"
#include "project/model/WindowKindRegistry.h"

namespace masks::ui {

namespace {

constexpr const char* kHelpKey = "rp";
constexpr const char* kTopWindowFile = "f1_standard.bin";
constexpr const char* kTopSection = "Uebergeordnet";
constexpr int kTopWithComparison = 2;

int warn(int id, project::model::MessageButtons buttons = project::model::MessageButtons::Ok) {
  project::model::Message m = project::model::Message().text(id);
  m.icon = project::model::MessageIcon::Warning;
  m.buttons = buttons;
  return project::model::showMessage(m);
}

}  // namespace

RParamWindows::RParamWindows(project::model::WindowHost& host, project::model::WindowKindRegistry& registry)
    : host_(host), registry_(registry), ui_([&host] { return host.WindowArea(); }) {
  ui_.SetHost(&host);
  ui_.onFrameClosed = [this] { OnFrameClosed(); };
  ui_.onReopen = [this](int kind) {
    // Closing comes first, because opening while a document exists would just activate its
    // windows.
    registry_.close(kind);
    if (const project::model::WindowKind* k = registry_.find(kind); k && k->open) k->open();
  };
}

// The document was given pointers to the dialogs and the link, so it has to go before those
// members do.
RParamWindows::~RParamWindows() { doc_.reset(); }

bool RParamWindows::IsActive() const { return IsDocumentActive(host_.WindowArea(), doc_.get()); }

bool RParamWindows::NcWindowsOpen() const { return registry_.isOpen(project::model::kKindNc); }

// Tells whether open NC windows forbid opening, and warns when they do. Without a connection they
// are in the way; with one they are tolerated only if the configuration is NC online.
bool RParamWindows::NcWindowsInTheWay(const project::model::CProjKonfig& konfig, bool connected) const {
  if (!NcWindowsOpen()) return false;
  if (!connected) {
    warn(MdText::kRpNcWindowsOffline);
    return true;
  }
  if (konfig.IsNcOnline()) return false;
  warn(MdText::kRpNcWindowsNotOnline);
  return true;
}

bool RParamWindows::BuildTopWindow(const project::model::CProjKonfig& konfig) const {
  QMdiArea* area = host_.WindowArea();
  // Without a window area the generator is given -1 by -1, the size of a default QSize.
  const QSize client = area ? area->viewport()->size() : QSize();
  CRParamFensterGenerator generator(RParamInputFromProject(konfig, client.width(), client.height()));
  if (generator.ReadTemplate(kRParamTemplateFile, kTopSection) != 0) {
    warn(MdText::kRpTemplateFailed);
    return false;
  }
  if (generator.BuildSummaryWindow(kTopWindowFile, kTopWithComparison) != 0) {
    warn(MdText::kRpTopWindowFailed);
    return false;
  }
  return true;
}

void RParamWindows::OpenRParamWindows() {
  if (doc_) {
    ActivateDocumentWindows(*doc_);
    host_.ShowIntroduction(kHelpKey, false);
    return;
  }
  project::model::CProjKonfig* konfig = host_.ProjectConfig();
  if (!konfig || !konfig->HasCurrentController()) return;
  const bool connected = host_.Receiver() && host_.Receiver()->IsConnected();
  if (NcWindowsInTheWay(*konfig, connected)) return;
  MaskenSatz* set = konfig->GetRpMaskenSatz();
  // A set left from an earlier opening is reused and filled again; a new one is handed to the
  // configuration, and FreeMaskSet deletes it.
  if (!set) {
    set = new MaskenSatz;
    konfig->SetRpMaskenSatz(set);
  }
  FillRParamSet(*set, *konfig);
  if (!BuildTopWindow(*konfig)) return;
  // Made once and kept for later documents; with no receiver the document gets a null link.
  if (!link_ && host_.Receiver()) link_ = std::make_unique<ReceiverMaskLink>(*host_.Receiver());
  DocSetup setup;
  setup.maskSet = set;
  setup.controllerFolder = host_.Environment().GetProjectDir() + konfig->GetOrdnername() + "/";
  setup.languagePrefix = host_.Environment().GetSprache();
  setup.axisCount = konfig->GetAchsanzahl();
  setup.controllerType = konfig->GetSteuerungstyp();
  setup.project = konfig;
  setup.ui = &ui_;
  setup.link = link_.get();
  auto doc = std::make_unique<CRParamDoc>(setup);
  doc->SetTitle(project::model::textById(MdText::kRpTitle));
  // The order counts: a failed load creates no frame, and OnNewDocument runs only once the top
  // window's frame exists.
  if (doc->GetLoadResult() != 0 || !ui_.CreateFrame(*doc, kMainWindow) || !doc->OnNewDocument()) {
    // The frames refer to the document, so they are deleted while it still lives. The queued
    // OnFrameClosed then finds doc_ null and does nothing.
    DeleteFrames(*doc);
    return;
  }
  doc_ = std::move(doc);
  if (doc_->IsConnected()) {
    // When NC online, the data is read without asking. Otherwise the document is first marked out
    // of step, and only the answer No skips the reading.
    bool read = true;
    if (!konfig->IsNcOnline()) {
      doc_->SetOutOfStep(true);
      read = warn(MdText::kReadAtConnect, project::model::MessageButtons::YesNo) != project::model::kAnswerNo;
    }
    if (read && doc_->Komm()) doc_->Komm()->ReadAll(1);
  }
  host_.ShowIntroduction(kHelpKey, false);
}

// Returns 1 on every path; whether the document stayed open shows in IsOpen.
int RParamWindows::CloseRParamWindows() {
  if (doc_) {
    // A failed save keeps the document, and its mask set, open with its edits.
    doc_->SaveModifiedUntilDone();
    if (!doc_->OnCloseDocument()) return 1;
    // Freed before the mask set, which the document was set up with.
    doc_.reset();
  }
  FreeMaskSet();
  return 1;
}

void RParamWindows::FreeMaskSet() {
  project::model::CProjKonfig* konfig = host_.ProjectConfig();
  if (!konfig || !konfig->GetRpMaskenSatz()) return;
  delete konfig->GetRpMaskenSatz();
  // Reset to null so that the next opening makes a new set instead of using the deleted one.
  konfig->SetRpMaskenSatz(nullptr);
}

void RParamWindows::OnFrameClosed() {
  // With several frames open, closing one leaves views behind and the document stays. The mask set
  // is kept here for the next opening.
  if (doc_ && doc_->Views().empty()) doc_.reset();
}

}  // namespace masks::ui
