/*
 * Opens the machine data of the current controller as one document with its frames, and takes both
 * down again. The project configuration holds the mask set, while this class owns the document and
 * the link it reads through. Opening fills the set, builds the document on it and keeps the
 * document only if every step succeeds; closing releases the document first and the set after it.
 */
#include "masks/ui/MDatenWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "masks/core/CMDatenKommWnd.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/MaskenSatz.h"
#include "masks/ui/MaskDocFrames.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectEnvironment.h"
#include "project/model/WindowHost.h"
#include "project/model/WindowKindRegistry.h"

namespace masks::ui {

MDatenWindows::MDatenWindows(project::model::WindowHost& host, project::model::WindowKindRegistry& registry)
    : host_(host), registry_(registry), ui_([&host] { return host.WindowArea(); }) {
  ui_.SetHost(&host);
  ui_.onFrameClosed = [this] { OnFrameClosed(); };
  ui_.onReopen = [this](int kind) {
    // The old window is closed through the registry before the kind is looked up again and opened,
    // if it has an open function.
    registry_.close(kind);
    if (const project::model::WindowKind* k = registry_.find(kind); k && k->open) k->open();
  };
}

// The document holds pointers to ui_ and link_, so it goes while both still exist.
MDatenWindows::~MDatenWindows() { doc_.reset(); }

bool MDatenWindows::IsActive() const { return IsDocumentActive(host_.WindowArea(), doc_.get()); }

bool MDatenWindows::ActivateOpenDocument() {
  if (!doc_) return false;
  ActivateDocumentWindows(*doc_);
  return true;
}

void MDatenWindows::OpenMDatenWindows() {
  if (ActivateOpenDocument()) return;
  project::model::CProjKonfig* konfig = host_.ProjectConfig();
  if (!konfig || !konfig->HasCurrentController()) return;
  MaskenSatz* set = konfig->GetMdMaskenSatz();
  if (!set) {
    set = new MaskenSatz;
    konfig->SetMdMaskenSatz(set);
  }
  FillMachineDataSet(*set, *konfig);
  // The link is made once and kept for later documents. Without a receiver it stays null, and the
  // next opening tries again.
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
  auto doc = std::make_unique<CMDatenDoc>(setup);
  doc->SetTitle(project::model::textById(MdText::kMdTitle));
  // The steps depend on each other and stop at the first failure. The document is still local
  // here, so frames deleted on failure cannot make OnFrameClosed release it; the mask set stays
  // with the configuration and is filled anew next time.
  if (doc->GetLoadResult() != 0 || !ui_.CreateFrame(*doc, kMainWindow) || !doc->OnNewDocument()) {
    DeleteFrames(*doc);
    return;
  }
  doc_ = std::move(doc);
  host_.ShowIntroduction("md", false);
  if (doc_->IsConnected()) doc_->Komm()->ReadAll(1);
}

void MDatenWindows::CloseMDatenWindows() {
  if (doc_) {
    doc_->SaveModifiedUntilDone();
    if (!doc_->OnCloseDocument()) return;  // a refused edit keeps it, and its mask set, open
    doc_.reset();
  }
  // This also runs without a document: closing the last frame drops the document but leaves the
  // set behind.
  FreeMaskSet();
}

void MDatenWindows::FreeMaskSet() {
  project::model::CProjKonfig* konfig = host_.ProjectConfig();
  if (!konfig || !konfig->GetMdMaskenSatz()) return;
  delete konfig->GetMdMaskenSatz();
  // The pointer is cleared after the delete, so the next opening creates a new set.
  konfig->SetMdMaskenSatz(nullptr);
}

// The last frame gone: the document goes with it.
void MDatenWindows::OnFrameClosed() {
  if (doc_ && doc_->Views().empty()) doc_.reset();
}

}  // namespace masks::ui
