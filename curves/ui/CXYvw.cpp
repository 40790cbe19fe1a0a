/*
 * Shows the recording set-up held by the document as lines of text and turns the menu commands
 * into edits of that document or calls to the recording run. An edit works on a copy or on a
 * dialog's values, goes back to the document after confirmation and then asks for a repaint.
 * Messages for the run arrive at a private message window and are passed on unchanged. The run in
 * turn calls back into the view to open and close the wait dialog, to report its status and to
 * repaint.
 */
#include "curves/ui/CXYvw.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "curves/core/CXYDoc.h"
#include "curves/core/RecordingConstants.h"
#include "curves/ui/CXYDividerDlg.h"
#include "curves/ui/CXYStatusDlg.h"
#include "curves/ui/CXYTriggerDlg.h"
#include "curves/ui/CXYWaitDlg.h"
#include "curves/ui/XyUiConstants.h"
#include "platform/msg/MessageWindow.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "project/model/WindowHost.h"

namespace curves::ui {

using platform::ui::CommandUi;
using platform::ui::fromCp1252;
using platform::ui::resString;

namespace {

// The link of a program without one: never connected, queues nothing.
class NoRecordingLink : public RecordingLink {
 public:
  bool IsConnected() const override { return false; }
  Hwnd LinkWindow() const override { return Hwnd::Null; }
  void RegisterLinkListener(Hwnd, std::uint32_t) override {}
  void UnregisterLinkListener(Hwnd, std::uint32_t) override {}
  int CancelRequest(Hwnd, std::uint32_t) override { return 0; }
  int CancelRequestsOfWindow(Hwnd) override { return 0; }
  int HoleStatusAuf(Hwnd, std::uint32_t, AufzeichnungsStatus*) override { return kNotConnected; }
  int IniAufzeichnung(Hwnd, std::uint32_t, const AufzeichnungsVorgabe&) override { return kNotConnected; }
  int HoleEinstellAuf(Hwnd, std::uint32_t, AufzeichnungsErgebnis*) override { return kNotConnected; }
  int HoleDatenAuf(Hwnd, std::uint32_t, AufzeichnungsErgebnis*) override { return kNotConnected; }
  int AufzeichEnde(Hwnd, std::uint32_t) override { return kNotConnected; }
  std::string ErrorText(std::uint32_t, std::uint32_t) const override { return {}; }
  std::string RecordingText(std::int32_t) const override { return {}; }

 private:
  static constexpr int kNotConnected = 5;  // as a link without interface library
};

// Sorts the names for display only, ignoring case; the list keeps its own order. An entry without
// a name yields an empty line, which sorts to the top.
QStringList sortedNames(const masks::diag::ParamListe& list) {
  QStringList names;
  for (const auto& d : list.descs) names << fromCp1252(d.name.value_or(""));
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return names;
}

}  // namespace

CXYvw::CXYvw(CXYDoc& doc, RecordingLink* link, project::model::WindowHost* host,
             viewer::client::RecordingViewerClient* viewer,
             masks::diag::CParaListeDlg::DialogRunner listDialog, QWidget* parent)
    : CommandView(parent),
      x_doc(doc),
      x_link(link),
      x_host(host),
      x_listDialog(std::move(listDialog)),
      x_handOver(viewer) {
  setObjectName("CXYvw");
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  column()->addStretch();
  // The commands are built before the run exists, which is why their enable checks test x_run for
  // null first.
  buildCommands();
  buildMenu(XyDlg::kTemplate);
  x_handOver.Create();
  // The message window has to come before the run, which is given its handle. The handler uses
  // x_run without a test, so no message may be dispatched until the run has been made.
  x_window = std::make_unique<platform::msg::MessageWindow>(
      [this](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam l) {
        x_run->OnMessage(m, w, l);
        return platform::msg::LResult{0};
      });
  static NoRecordingLink noLink;
  x_run = std::make_unique<RecordingRun>(doc, link ? *link : noLink, *this, x_handOver, x_window->hwnd());
  x_run->Attach();
}

// Detaches the run while everything it was built with still exists. The members then go in reverse
// order of declaration: the run first, then the hand-over, then the message window.
CXYvw::~CXYvw() {
  x_run->Detach();
  x_handOver.Release();
}

// The dialog lives on this stack frame, so x_wait is valid only while the modal loop runs and is
// cleared right after it. CloseWaitDialog is reached from inside that loop.
void CXYvw::RunWaitDialog() {
  CXYWaitDlg dialog(this);
  x_wait = &dialog;
  platform::ui::execModal(dialog);
  x_wait = nullptr;
}

// Only posts the request, so RunWaitDialog returns later, once the loop has handled it. Without an
// open wait dialog this does nothing.
void CXYvw::CloseWaitDialog() {
  if (x_wait) x_wait->postClose();
}

void CXYvw::SetRecordingStatus(int status) {
  if (x_host) x_host->SetRecordingStatus(status);
}

// Builds the text afresh from the document on each call, so an edit needs only a repaint to show.
// List 0 holds the channels, list 1 the trigger.
QStringList CXYvw::lines() const {
  const AufzeichnungsVorgabe& s = x_doc.GetSetup();
  QStringList out;
  const QStringList channels = sortedNames(x_doc.SetupList(0));
  out << resString(channels.isEmpty() ? XyText::kNoChannels : XyText::kChannels);
  out << channels;
  out << QString();
  if (s.triggerChannelCount == 0) {
    out << resString(XyText::kNoTrigger) << QString();
  } else {
    out << resString(XyText::kTrigger) << sortedNames(x_doc.SetupList(1));
    // The mode is used as an offset into consecutive text numbers, so it is clamped to the four
    // that exist: a stored 7 reads as mode 3. Modes 0 and 1 have no level line, modes 2 and 3 do.
    const int mode = std::clamp(s.triggerMode, 0, 3);
    out << resString(XyText::kMode) + resString(XyText::kModeEdgeRising + mode);
    if (mode >= 2)
      out << resString(XyText::kLevel) +
                 QString::fromStdString(platform::text::format(":   %.3f ", s.triggerLevel));
    out << resString(XyText::kPostTrigger) +
               QString::fromStdString(platform::text::format(":   %.1f", s.postTrigger));
  }
  out << QString();
  // A time base of zero or less is shown as a dash instead of a number.
  out << (s.timeBase > 0 ? resString(XyText::kTimeBase) +
                               QString::fromStdString(platform::text::format(" %6.2f", s.timeBase))
                         : resString(XyText::kTimeBase) + QStringLiteral("  -"));
  out << resString(XyText::kDivider) +
             QString::fromStdString(platform::text::format(" %ld", x_doc.GetDivider()));
  return out;
}

void CXYvw::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter p(this);
  // The menu bar lies inside this widget, so the text starts below it. drawText takes the
  // baseline, hence the added ascent: with a bar of 24 and an ascent of 12 the baselines are at
  // 36, 56, 76.
  const int top = layout() && layout()->menuBar() ? layout()->menuBar()->height() : 0;
  const int ascent = fontMetrics().ascent();
  int y = top;
  for (const QString& line : lines()) {
    p.drawText(kXyLeftPx, y + ascent, line);
    y += kXyLineStepPx;
  }
}

// --- commands ------------------------------------------------------------------

void CXYvw::buildCommands() {
  const auto whenConnected = [this](CommandUi& ui) { ui.Enable(x_run && x_run->Connected()); };
  auto& c = commands();
  c.on(XyCmd::kChannels, [this] { editChannels(); });
  c.on(XyCmd::kTrigger, [this] { editTrigger(); });
  c.on(XyCmd::kDivider, [this] { editDivider(); });
  c.on(XyCmd::kStatus, [this] { showStatus(); });
  c.on(
      XyCmd::kStart, [this] { x_run->Start(); },
      [this](CommandUi& ui) { ui.Enable(x_run && x_run->CanStart()); });
  c.on(
      XyCmd::kEnd, [this] { x_run->End(); }, whenConnected);
  c.on(
      XyCmd::kReadOut, [this] { x_run->ReadOut(); }, whenConnected);
  c.on(XyCmd::kShow, [this] { x_run->ShowRecording(); });
  // The document's close: the frame goes, and the document with it.
  c.on(XyCmd::kClose, [this] {
    if (QWidget* frame = parentWidget()) frame->close();
  });
  c.on(XyCmd::kIntro, [this] {
    if (x_host) x_host->ShowIntroduction(kXyHelpKey, true);
  });
  c.on(XyCmd::kHelp, [this] {
    if (x_host) x_host->ShowKindHelp(kXyHelpKey, 0);
  });
}

// The list dialog works on a copy; any result but kConfirmed drops the copy and leaves the
// document as it was.
void CXYvw::editChannels() {
  masks::diag::ParamListe copy = x_doc.SetupList(0);
  masks::diag::CParaListeDlg routines(x_doc.Context());
  if (routines.EditList(copy, x_doc.ControllerFolder(), kXyIni, kXyChannelList, kXyChannelListName,
                        x_listDialog) != masks::diag::EditListResult::kConfirmed)
    return;
  x_doc.SetSetupLists(0, std::move(copy));
  update();
}

// Runs in two steps: first the trigger list, then the dialog for mode, level and post-trigger
// share. The confirmed list is stored before the second step, so cancelling there does not bring
// the old list back.
void CXYvw::editTrigger() {
  masks::diag::ParamListe copy = x_doc.SetupList(1);
  masks::diag::CParaListeDlg routines(x_doc.Context());
  if (routines.EditList(copy, x_doc.ControllerFolder(), kXyIni, kXyTriggerList, kXyTriggerListName,
                        x_listDialog) != masks::diag::EditListResult::kConfirmed)
    return;
  x_doc.SetSetupLists(1, std::move(copy));
  // With no trigger channel there is nothing to ask in the second dialog, and front() below would
  // have no element to return.
  if (x_doc.SetupList(1).empty()) {
    x_doc.SetPostTrigger(kXyMaxPostTriggerPercent);
    update();
    return;
  }
  const masks::diag::ParaBeschreibung& d = x_doc.SetupList(1).descs.front();
  XyTriggerValues v;
  v.channelName = d.name.value_or("");
  // The first entry of the list decides whether the trigger has a level. The flag is set and the
  // mode fitted before the dialog values are read, so the dialog starts from the fitted mode.
  v.level = x_doc.HasLevel(x_doc.SetupList(1).refs.front());
  x_doc.SetLevelTrigger(v.level ? 1 : 0);
  x_doc.FitTriggerMode();
  // Without a level, digits and decimals keep their default of 255, not applicable.
  if (v.level) {
    v.unit = d.unit.value_or("");
    v.digits = d.digits;
    v.decimals = d.decimals;
  }
  v.triggerLevel = x_doc.GetTriggerLevel();
  v.postTrigger = x_doc.GetPostTrigger();
  v.mode = x_doc.GetTriggerMode();
  CXYTriggerDlg dialog(v, this);
  if (platform::ui::execModal(dialog) == QDialog::Accepted) {
    x_doc.SetPostTrigger(dialog.values().postTrigger);
    x_doc.SetTriggerLevel(dialog.values().triggerLevel);
    x_doc.SetTriggerMode(dialog.values().mode);
    x_doc.WriteTriggerSettings();
  }
  update();
}

void CXYvw::editDivider() {
  CXYDividerDlg dialog(x_doc.GetDivider(), this);
  if (platform::ui::execModal(dialog) != QDialog::Accepted) return;
  x_doc.SetDivider(dialog.divider());
  x_doc.WriteTriggerSettings();
  update();
}

void CXYvw::showStatus() {
  // The link words the status the run holds; without a link the dialog gets an empty text.
  const std::string text = x_link ? x_link->RecordingText(x_run->Status()) : std::string();
  CXYStatusDlg dialog(text, this);
  platform::ui::execModal(dialog);
}

}  // namespace curves::ui
