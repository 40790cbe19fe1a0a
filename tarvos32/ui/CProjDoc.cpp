/*
 * Holds the open project's window and the commands that work on its controller. The constructor
 * makes the view, the frame around it and the command table; InitProject then selects the first
 * controller, registers the window kinds and sets title and folders. Command states are worked out
 * from the application whenever they are asked for, so nothing here has to be told of a change of
 * level or link. Closing goes through OnCloseDocument, whether called directly or by the
 * destructor.
 */
#include "tarvos32/ui/CProjDoc.h"

#include <QApplication>

#include "link/core/LinkConstants.h"
#include "platform/fs/Fs.h"
#include "platform/ui/UiText.h"
#include "project/model/ArchivEinstellungen.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"
#include "tarvos32/ui/CMDIProjektWnd.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/CProjVW.h"
#include "tarvos32/ui/CStartHilfe.h"
#include "tarvos32/ui/IdentityCheck.h"
#include "tarvos32/ui/ControllerLink.h"
#include "tarvos32/ui/ShellIds.h"
#include "tarvos32/ui/WindowKinds.h"

namespace tarvos32::ui {

using platform::ui::CommandUi;

CProjDoc::CProjDoc(CMainApp& app) : m_app(app) {
  // Without a main frame no window and no commands are made. m_frame and m_view stay null, which
  // is why later uses test them.
  if (!app.GetMainFrame()) return;
  m_view = new CProjVW(app, *this);
  m_frame = new CMDIProjektWnd(app, *this, m_view);
  m_frame->setWindowIcon(QApplication::windowIcon());
  app.GetMainFrame()->addChild(m_frame);
  buildCommands();
}

CProjDoc::~CProjDoc() { OnCloseDocument(); }

// The view goes first because it stores the placement of a frame that must still exist. Both
// pointers are cleared before the delete, so code run by it finds no window here, and a second
// call returns at once.
void CProjDoc::OnCloseDocument() {
  if (!m_frame) return;
  m_view->OnDestroy();
  CMDIProjektWnd* frame = m_frame;
  m_frame = nullptr;
  m_view = nullptr;
  delete frame;
}

// Hands out size zeroed bytes. A later call may move the buffer, so a pointer from an earlier one
// must not be kept.
std::uint8_t* CProjDoc::AllocateIdentification(std::size_t size) {
  m_identification.assign(size, 0);
  return m_identification.data();
}

std::string CProjDoc::IdentificationText() const {
  std::string text(m_identification.begin(), m_identification.end());
  // Without a zero byte find gives npos, and substr then keeps the whole text.
  return text.substr(0, text.find('\0'));
}

int CProjDoc::GetKennungField(char letter, std::string& value) const {
  // The qualified name reaches the free function; unqualified, the lookup would stop at this
  // member.
  return tarvos32::ui::GetKennungField(IdentificationText(), letter, value);
}

int CProjDoc::GetIdentItem(const std::string& key, std::string& value) const {
  return tarvos32::ui::GetIdentItem(IdentificationText(), key, value);
}

void CProjDoc::CreateArchivEinstellungen() {
  auto* konfig = m_app.GetProjKonfig();
  if (!konfig || !konfig->HasCurrentController()) return;
  x_archive = std::make_unique<project::model::CArchivEinstellungen>();
  x_archive->Load(*konfig, m_app.GetProjectDir() + konfig->GetOrdnername(), konfig->GetAchsanzahl() + 1);
}

void CProjDoc::DeleteArchivEinstellungen() { x_archive.reset(); }

// The parts "A", "" and "B" give "A B": an empty part adds no second blank.
std::string JoinCaption(std::initializer_list<std::string> parts) {
  std::string caption;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!caption.empty()) caption += ' ';
    caption += part;
  }
  return caption;
}

void CProjDoc::SetTitle(const QString& title) {
  m_title = title;
  if (m_frame) m_frame->setWindowTitle(title);
}

void CProjDoc::InitProject() {
  auto* konfig = m_app.GetProjKonfig();
  konfig->SelectController(0);
  CStartHilfe().Show("pj", 0);
  m_app.SetProjectState(1);
  int code = m_app.windowKinds().registerAll();
  // After a failed registration the method ends here, so title and folders stay unset.
  if (code != 0) {
    project::model::showMessage(project::model::Message().text(16042).literal(std::to_string(code)));
    return;
  }
  const auto* first = konfig->GetController(0);
  // Appended, not "\"" + name: GCC 12 at -O3 warns falsely (-Wrestrict) there.
  std::string title = "\"";
  title += konfig->GetProjectName();
  title += '"';
  if (first) title = JoinCaption({title, first->steuerungstyp, first->name});
  SetTitle(platform::ui::fromCp1252(title));
  if (first) {
    x_typeFolder = m_app.GetProgramDir() + platform::fs::diskName(first->steuerungstyp) + "/";
    // Only the first four characters count: a hauptvers of "4.42.11" passes "4.42" to diskName. A
    // shorter one is used whole.
    x_versionFolder = x_typeFolder + "VER" + platform::fs::diskName(first->hauptvers.substr(0, 4)) + "/";
  }
}

void CProjDoc::openKind(int kind) {
  const WindowKind* entry = m_app.windowKinds().find(kind);
  if (entry && entry->open) entry->open();
}

void CProjDoc::buildCommands() {
  static const struct {
    std::uint32_t id;
    int kind;
  } opens[] = {{ids::kDocOpenMachineData, kKindMachineData}, {ids::kDocOpenNc, kKindNc},
               {ids::kDocOpenRParam, kKindRParam},           {ids::kDocOpenDiagnostics, kKindDiagnostics},
               {ids::kDocOpenRecording, kKindRecording},     {ids::kDocOpenCurves, kKindCurves},
               {ids::kDocOpenFieldbus, kKindFieldbus}};
  // The handlers keep the kind's number and look up its entry at each use, because InitProject
  // registers the kinds after the constructor has run this.
  for (const auto& entry : opens) {
    const int kind = entry.kind;
    m_commands.on(
        entry.id, [this, kind] { openKind(kind); },
        [this, kind](CommandUi& ui) {
          const WindowKind* k = m_app.windowKinds().find(kind);
          // A kind that is not built is simply absent: its command stays disabled.
          ui.Enable(k && k->open && m_app.IsProjectOpen() == 2 && m_view && m_view->IsGroupPresent(kind));
          // ui.enabled is tested first: when k is null the command has just been disabled, and k
          // is not read.
          ui.SetCheck(ui.enabled && k->isActive && k->isActive());
        });
  }
  m_commands.on(
      ids::kDocConnect,
      [this] {
        ControllerLink* link = m_app.GetLink();
        if (!link) return;
        if (link->IsConnected()) {
          link->Disconnect();
          // Comes after Disconnect so that the view can rebuild its program groups if a reset is
          // pending.
          if (m_view) m_view->AfterDisconnect();
          return;
        }
        const int code = link->Connect();
        // A listener that refused has said why already, and a user who
        // cancelled knows: one message at most.
        if (code != 0 && code != ctrllink::LinkResult::kListenerRefused &&
            code != ctrllink::LinkResult::kCancelled)
          project::model::showMessage(
              project::model::Message().text(10004).literal("\n\n" + link->ErrorText(code)));
      },
      [this](CommandUi& ui) {
        ControllerLink* link = m_app.GetLink();
        // State 1 is the project level, where no controller has been entered.
        ui.Enable(link && m_app.IsProjectOpen() != 1);
        ui.SetCheck(ui.enabled && link->IsConnected());
      });
}

}  // namespace tarvos32::ui
