// CProjVW: adding, changing, showing and removing controllers.
#include <QScrollBar>

#include "platform/ui/MessageBox.h"
#include "project/model/GleichlaufDlg.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"
#include "project/model/ProjKonfig.h"
#include "project/model/SteuerungsDefinition.h"
#include "tarvos32/ui/CGleichlaufDialog.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/CProjVW.h"
#include "tarvos32/ui/ControllerDialogsUi.h"
#include "tarvos32/ui/ShellIds.h"

namespace tarvos32::ui {

namespace {

using platform::ui::CommandUi;
using project::model::Message;
using project::model::showMessage;

// The message comes by value, so the buttons and icon set here stay local to this question. Only
// kAnswerYes counts as consent; whatever else the box returns is taken as no.
bool askYes(Message message, project::model::MessageIcon icon = project::model::MessageIcon::Question) {
  message.buttons = project::model::MessageButtons::YesNo;
  message.icon = icon;
  return showMessage(message) == project::model::kAnswerYes;
}

// Text ids of the project window's controller messages.
constexpr int kAskAdd = 16024;
constexpr int kTooManyControllers = 16026;
constexpr int kLastController = 16027;
constexpr int kNotAdded = 16074;
constexpr int kAskRemove = 16075;
constexpr int kAskRemoveTail = 16076;
constexpr int kNotRemoved = 16077;
constexpr int kAttention = 16005;
constexpr int kAllDataGo = 16080;
constexpr int kNoTypes = 16156;

}  // namespace

// Ties each controller command to its handler and its enabling rule. IsProjectOpen() gives 1 at
// the project level and 2 at the controller level. Inserting needs only the project level, because
// a new controller can go behind the PC entry too; changing and removing need a controller entry
// selected.
void CProjVW::buildControllerCommands() {
  m_commands.on(
      ids::kInsertController, [this] { OnInsertController(); },
      [this](CommandUi& ui) { ui.Enable(m_app.IsProjectOpen() == 1); });
  m_commands.on(
      ids::kChangeController, [this] { OnChangeController(); },
      [this](CommandUi& ui) { ui.Enable(m_app.IsProjectOpen() == 1 && ControllerSelected()); });
  m_commands.on(
      ids::kRemoveController, [this] { OnDeleteController(); },
      [this](CommandUi& ui) { ui.Enable(m_app.IsProjectOpen() == 1 && ControllerSelected()); });
  m_commands.on(
      ids::kSyncRunCommand, [this] { OnSyncRunDialog(); },
      [this](CommandUi& ui) { ui.Enable(m_app.IsProjectOpen() == 1); });
  m_commands.on(
      ids::kControllerProperties, [this] { OnControllerProperties(); },
      [this](CommandUi& ui) {
        // Also enabled at the controller level, where no tree entry has to be selected: the
        // handler reads the current record of the configuration.
        ui.Enable((m_app.IsProjectOpen() == 1 && ControllerSelected()) || m_app.IsProjectOpen() == 2);
      });
}

// Entry 0 of the tree is the PC, so it does not count as a controller, and tree entry i stands for
// controller i - 1 of the project. With three entries, selections 1 and 2 pass, 0 and 3 do not.
bool CProjVW::ControllerSelected() const {
  return m_selected > 0 && m_selected < static_cast<int>(m_items.size());
}

// The dialogs object is made at the first call and then kept by the view, since the configuration
// receives only a raw pointer to it. The services are handed over at each call, so a configuration
// that has since been replaced gets them as well.
void CProjVW::useControllerServices() {
  if (!x_dialogs) x_dialogs = std::make_unique<ControllerDialogsUi>(m_app);
  if (auto* konfig = m_app.GetProjKonfig())
    konfig->SetControllerServices(m_app.GetCatalogue(), x_dialogs.get(), m_app.RParamRebuild());
}

void CProjVW::OnInsertController() {
  project::model::NeuProjektVorgabe& presets = m_app.GetNeuProjektVorgabe();
  // The presets belong to the application and may carry a flag from an earlier use. Zero makes
  // AddController ask first; a caller that passes another value adds without the question.
  presets.flag = 0;
  AddController(presets);
}

// The checks come before SetupController, so a return above it leaves project and tree as they
// were. A result of 0 does not prove that a controller was added: a declined question and a full
// project give 0 as well. -1 means no controller types, -2 no firmware, -4 a failed set-up.
int CProjVW::AddController(const project::model::NeuProjektVorgabe& presets) {
  auto* catalogue = m_app.GetCatalogue();
  auto* konfig = m_app.GetProjKonfig();
  if (!catalogue || !konfig) return 0;
  if (catalogue->GetTypAnzahl() == 0) {
    showMessage(Message().text(kNoTypes));
    return -1;
  }
  // Adds up the firmware versions over all types; a type whose query fails adds nothing. Counts of
  // 2, a failure and 0 give 2, which is enough to go on.
  int firmware = 0;
  for (int t = 0; t < catalogue->GetTypAnzahl(); ++t) {
    int count = 0;
    if (catalogue->GetFirmwareAnzahl(t, count) == 0) firmware += count;
  }
  if (firmware == 0) {
    showMessage(Message().text(project::model::txt::kNoFirmware));
    return -2;
  }
  // Unlike ControllerSelected this lets entry 0 through, as a controller may be inserted directly
  // behind the PC.
  if (m_selected < 0 || m_selected >= static_cast<int>(m_items.size())) return 0;
  if (presets.flag == 0 && !askYes(Message().text(kAskAdd).literal(" ?"))) return 0;
  if (konfig->GetControllerCount() >= project::model::kMaxControllers) {
    showMessage(Message().text(kTooManyControllers));
    return 0;
  }
  useControllerServices();
  // Must exist before the set-up starts, so that its count covers the boxes shown during the
  // set-up.
  const project::model::MessagesShown told;
  // The index is that of the selected controller, or -1 when the PC is selected. With entry 2
  // selected, index 1 is passed and the new controller appears as entry 3.
  const int result = konfig->SetupController(m_selected - 1, presets);
  if (result == project::model::ControllerResult::kCancelled) return 1;
  if (result != 0) {
    // Where the set-up has said why, that box is the one.
    if (told.Count() == 0) showMessage(Message().text(kNotAdded));
    viewport()->update();
    return -4;
  }
  const int item = m_selected + 1;
  // A blank entry keeps the tree one longer than the controller list, the extra one being the PC.
  // It has to be in place before the layout runs and before it can be selected.
  m_items.insert(m_items.begin() + item, ProjektEintrag{});
  m_selected = item;
  // Slot 0 holds the scroll position of the project level. One tree row is 4 * m_h high, so the
  // position moves down by the row just added: with m_h at 16, by 64.
  m_scroll[0] += 4 * m_h;
  LayoutProjectTree();
  SelectItem(item);
  UpdateScrollSizes();
  viewport()->update();
  return 0;
}

void CProjVW::OnDeleteController() { OnRemoveController(1); }

// With confirm at 1 the user is asked twice; other values remove without a question. Nothing is
// changed until RemoveController is called, and a declined question returns 0 like a missing
// selection.
int CProjVW::OnRemoveController(int confirm) {
  auto* konfig = m_app.GetProjKonfig();
  if (!konfig || !ControllerSelected()) return 0;
  const auto* record = konfig->GetController(m_selected - 1);
  if (!record) return 0;
  const std::string quoted = " \" " + record->ordnername + " \" ";
  if (confirm == 1) {
    if (!askYes(Message().text(kAskRemove).literal(quoted).text(kAskRemoveTail))) return 0;
    if (!askYes(Message()
                    .text(kAttention)
                    .literal(" ")
                    .text(kAllDataGo)
                    .text(kAskRemove)
                    .literal(quoted)
                    .text(kAskRemoveTail),
                project::model::MessageIcon::Stop))
      return 0;
  }
  // The project keeps at least one controller. This applies to callers that skip the questions
  // too.
  if (konfig->GetControllerCount() < 2) {
    showMessage(Message().text(kLastController));
    return -1;
  }
  const project::model::MessagesShown told;
  const int result = konfig->RemoveController(m_selected - 1);
  // A folder that could not be removed leaves the controller removed from
  // the project all the same: the tree follows the list. A removal that
  // said why it stopped needs no second box.
  if (result != 0 && told.Count() == 0) showMessage(Message().text(kNotRemoved));
  // Only a real failure leaves here with the tree untouched. With kFolderNotRemoved the controller
  // is already off the list, so its entry must go as well or the later entries would point at the
  // wrong controllers.
  if (result != 0 && result != project::model::ControllerResult::kFolderNotRemoved) return -2;
  m_items.erase(m_items.begin() + m_selected);
  // The controller count is also the index of the last entry, because entry 0 is the PC. After
  // removing entry 3 of 3 the selection becomes min(3, 2) = 2; after removing entry 1 it stays 1,
  // now the controller that followed.
  m_selected = std::min(m_selected, konfig->GetControllerCount());
  LayoutProjectTree();
  UpdateScrollSizes();
  SelectItem(m_selected);
  viewport()->update();
  // A leftover folder is still reported as -2 although the tree has been updated, so a caller must
  // not read -2 as "nothing removed".
  return result == 0 ? 0 : -2;
}

void CProjVW::OnChangeController() {
  auto* konfig = m_app.GetProjKonfig();
  if (!konfig || !ControllerSelected()) return;
  useControllerServices();
  // EditController takes no index, so the selected controller has to be made the current one
  // first. If the edit does not return 0, the tree is left as drawn.
  konfig->SelectController(m_selected - 1);
  if (konfig->EditController() != 0) return;
  // Folder name and address may have changed.
  LayoutProjectTree();
  SelectItem(m_selected);
  viewport()->update();
}

void CProjVW::OnSyncRunDialog() {
  auto* konfig = m_app.GetProjKonfig();
  if (!konfig) return;
  // Prepared first; shown only when there is a group to edit.
  project::model::CGleichlaufDlg group(*konfig);
  if (group.Prepare() != 1) return;
  CGleichlaufDialog dialog(group, m_app.GetMainFrame());
  platform::ui::execModal(dialog);
}

// Reached from the command at both levels and from the right mouse button. Without a current
// record nothing opens.
void CProjVW::OnControllerProperties() {
  auto* konfig = m_app.GetProjKonfig();
  if (!konfig || !konfig->GetCurrentRecord()) return;
  useControllerServices();
  // A copy: nothing is written back.
  project::model::SteuerungsDaten copy = *konfig->GetCurrentRecord();
  project::model::SteuerungDlgResult ignored;
  x_dialogs->RunControllerSettings(project::model::SteuerungDlgMode::View, -1, copy.steuerungstyp, copy,
                                   ignored);
}

}  // namespace tarvos32::ui
