#include "tarvos32/ui/CStartHilfe.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ResourceDialog.h"
#include "platform/ui/UiText.h"
#include "project/model/DateiHilfe.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"
#include "tarvos32/ui/CHilfe.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/ShellIds.h"

namespace tarvos32::ui {

namespace {

// The name of the window kind in the box's caption: the program, the
// project window, or the caption of the kind's program group.
std::uint32_t kindName(const std::string& key) {
  static const std::pair<const char*, std::uint32_t> names[] = {{"main", ids::kFrameResource},
                                                                {"pj", ids::kProjectWindowName},
                                                                {"md", 16000},
                                                                {"nc", 16001},
                                                                {"rp", 16090},
                                                                {"dg", 16002},
                                                                {"xy", 16033},
                                                                {"ku", 16004},
                                                                {"bm", 16003}};
  for (const auto& [k, id] : names)
    if (key == k) return id;
  return 0;
}

// Offered while a dialog runs (the data fetch creating its project), the
// introduction would come over that dialog: it waits until the dialog has
// closed. A project that closes meanwhile takes its waiting offers along.
std::vector<std::string>& waiting() {
  static std::vector<std::string> keys;
  return keys;
}

void offerWaiting() {
  std::vector<std::string> keys;
  keys.swap(waiting());
  // Nothing is offered while the program closes.
  CMainApp* app = CMainApp::instance();
  if (!app || !app->GetMainFrame() || !app->GetMainFrame()->isVisible()) return;
  for (const std::string& key : keys) CStartHilfe().Show(key, 0);
}

// Queues `key` and offers the queue again once `window` has sent `gone`;
// false without a window. `watched` keeps one connection per window.
template <typename Window, typename Signal>
bool offerWhenGone(Window* window, Signal gone, const std::string& key, QPointer<QObject>& watched) {
  if (!window) return false;
  if (std::find(waiting().begin(), waiting().end(), key) == waiting().end()) waiting().push_back(key);
  if (watched == window) return true;
  watched = window;
  QObject::connect(
      window, gone, qApp,
      [&watched] {
        watched = nullptr;
        QTimer::singleShot(0, qApp, offerWaiting);
      },
      Qt::SingleShotConnection);
  return true;
}

bool waitForRunningDialog(const std::string& key) {
  static QPointer<QObject> watched;
  return offerWhenGone(qobject_cast<QDialog*>(QApplication::activeModalWidget()), &QDialog::finished, key,
                       watched);
}

// An introduction being read is neither covered by the next box nor
// replaced by its page: an offer made while the help window is open waits
// until it closes.
bool waitForOpenHelp(const std::string& key) {
  static QPointer<QObject> watched;
  return offerWhenGone(platform::ui::openHelpWindow(), &QObject::destroyed, key, watched);
}

// The box: which window, what the introduction holds, and what its check
// box decides. Only the check box counts, whatever button ends it.
bool runOptionsBox(CMainApp& app, const std::string& key, bool checked, int force) {
  platform::ui::ResourceDialog dialog(ids::kHelpOptionsDialog, app.GetMainFrame());
  // F1 here is the general help's, whatever window is active.
  platform::ui::installDialogHelp(dialog,
                                  {"", platform::ui::kDialogHelpBase + ids::kHelpOptionsDialog, true});
  if (const std::uint32_t name = kindName(key))
    dialog.setWindowTitle(dialog.windowTitle() + QString::fromUtf8(" – ") + platform::ui::resString(name));
  dialog.setControlText(
      ids::kHelpOptionsText,
      platform::ui::resString(force == 1 ? ids::kIntroductionAsked : ids::kIntroductionOffered));
  auto* box = dialog.controlAs<QCheckBox>(ids::kHelpOptionsCheck);
  if (box) box->setChecked(checked);
  platform::ui::execModal(dialog);
  return box && box->isChecked();
}

}  // namespace

void CStartHilfe::DropWaiting() { waiting().clear(); }

void CStartHilfe::Show(const std::string& key, int force) {
  CMainApp* app = CMainApp::instance();
  if (!app) return;
  if (force != 1 && (waitForRunningDialog(key) || waitForOpenHelp(key))) return;
  const std::string ini = app->GetMainIniPath();
  std::string text =
      platform::profile::getString(ini, "HelpHandling", key, project::model::kProfileLeer, 257);
  if (text == project::model::kProfileLeer) {
    project::model::showMessage(
        project::model::Message().text(18023, {ini}).literal("[HelpHandling] " + key));
    return;
  }
  long value = platform::text::toLong(text);
  if (value == 1 || force == 1) {
    const bool checked = runOptionsBox(*app, key, value == 1, force);
    value = checked ? 1 : 0;
    if (checked || force == 1) {
      std::string file;
      CHilfe help(app->helpEnvironment());
      bool child = app->GetMainFrame() && app->GetMainFrame()->activeChild();
      int found = child ? help.FindHelpFile(key, 1, file, 1) : help.FindGeneralHelpFile(1, file);
      if (found) CallHtmlHelp("", file, platform::ui::kHelpContext, ids::kIntroductionContext);
    }
  }
  // An unchanged value needs no write; a failed write is reported.
  if (std::to_string(value) == text) return;
  if (const int error = platform::profile::writeString(ini, "HelpHandling", key, std::to_string(value)))
    project::model::CDateiHilfe().ShowFileError(ini, error);
}

}  // namespace tarvos32::ui
