/*
 * Runs the project window on two levels that share one scroll area. At state 1 it shows a tree
 * whose item 0 is the PC and whose item i is controller i - 1; at state 2 it shows the entered
 * controller's picture and program groups. Selecting a controller item also makes that controller
 * current in the project configuration, and paths, groups and picture follow from it.
 * OnInitialUpdate has to run first, since it sizes and lays out the items. On a change of level
 * the placement is stored in the pj.ini of the level left and read from that of the level entered.
 */
#include "tarvos32/ui/CProjVW.h"

#include "platform/copydata/CopyDataEndpoint.h"
#include "tarvos32/ui/CToolWaitDlg.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QScrollBar>

#include "masks/core/CImageBuf.h"
#include "platform/picture/Picture.h"
#include "platform/picture/ui/CBildStatic.h"
#include "platform/picture/ui/PictureImage.h"
#include "platform/text/Text.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/UiText.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"
#include "project/model/SteuerungsDefinition.h"
#include "project/model/WindowPlacement.h"
#include "tarvos32/ui/CHilfe.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/CProjDoc.h"
#include "tarvos32/ui/CStartHilfe.h"
#include "tarvos32/ui/ControllerDialogsUi.h"
#include "tarvos32/ui/ControllerLink.h"
#include "tarvos32/ui/ShellIds.h"
#include "tarvos32/ui/WindowKinds.h"

namespace tarvos32::ui {

using platform::ui::CommandUi;

namespace {
constexpr int kMargin = 20;
constexpr int kTrunkX = 40;
constexpr int kLevelWidth = 600;
constexpr int kControllerLevelHeight = 400;
// A project tree lower than this does not get its scroll position back in UpdateScrollSizes.
constexpr int kRestoreMinHeight = 401;
constexpr int kPictureOffset = 200;
// Number and name identify the stored placement, so reading and writing must pass the same pair.
constexpr int kWindowNumber = 1;
constexpr const char* kWindowName = "PJ";
}  // namespace

CProjVW::CProjVW(CMainApp& app, CProjDoc& doc) : m_app(app), m_doc(doc) {
  setObjectName("CProjVW");
  setFocusPolicy(Qt::StrongFocus);
  m_window = std::make_unique<platform::msg::MessageWindow>(
      [this](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam l) {
        return OnMessage(m, w, l);
      });
  buildCommands();
}

CProjVW::~CProjVW() { UnregisterAsListener(); }

void CProjVW::buildCommands() {
  m_commands.on(
      ids::kViewToggleLevel, [this] { OnToggleLevel(); },
      [this](CommandUi& ui) {
        // Item 0, the PC, has no controller level to enter.
        ui.Enable(m_selected > 0);
        ui.SetCheck(m_app.IsProjectOpen() == 1);
      });
  m_commands.on(ids::kHelpIndex, [this] { openHelp(1); });
  m_commands.on(ids::kViewHelpEntry2, [this] { openHelp(2); });
  m_commands.on(ids::kViewHelpStart, [] { CStartHilfe().Show("pj", 1); });
  buildControllerCommands();
  buildProjectCommands();
  buildToolCommands();
}

// The path follows the current controller, so select the controller before calling this.
std::string CProjVW::controllerPjIni() const {
  auto* konfig = m_app.GetProjKonfig();
  return m_app.GetProjectDir() + konfig->GetOrdnername() + "/pj.ini";
}

void CProjVW::OnInitialUpdate() {
  m_selected = 1;
  auto* konfig = m_app.GetProjKonfig();
  konfig->SelectController(0);
  m_app.ReadBlockedMenuCommands();
  // One more than the controllers, for the PC at index 0.
  m_items.assign(static_cast<std::size_t>(konfig->GetControllerCount()) + 1, {});
  LayoutProjectTree();
  m_scroll[0] = m_scroll[1] = 0;
  RegisterAsListener();
  readPlacement(m_app.GetProjectDir() + "pj.ini");
  UpdateScrollSizes();
  SelectItem(m_selected);
}

// Needs the frame to be still there, as the placement is taken from it. The file is chosen by the
// level on show, so each level keeps its own placement.
void CProjVW::OnDestroy() {
  if (!m_app.GetProjKonfig()) return;
  const bool controllerLevel = m_app.IsProjectOpen() == 2;
  writePlacement(controllerLevel ? controllerPjIni() : m_app.GetProjectDir() + "pj.ini");
}

void CProjVW::LayoutProjectTree() {
  auto* konfig = m_app.GetProjKonfig();
  const int count = konfig->GetControllerCount();
  // Selected again at the end, so that a new layout leaves the current controller as it was.
  const int previous = konfig->GetCurrentIndex();
  QFontMetrics fm(font());
  int w = 0;
  m_h = 0;
  for (int i = 0; i < count; ++i) {
    const auto* record = konfig->GetController(i);
    QString name = platform::ui::fromCp1252(record->ordnername);
    if (fm.horizontalAdvance(name) > w) w = fm.horizontalAdvance(name);
    m_h = fm.height();
  }
  const int h = m_h;
  m_items.resize(static_cast<std::size_t>(count) + 1);
  // Sizes follow the font height h and the widest name w: with h = 16 and w = 100 the PC box runs
  // from (20, 20) to (152, 52).
  QRect root(QPoint(kMargin, kMargin), QPoint(kMargin + 2 * h + w, kMargin + 2 * h));
  std::string version;
  m_app.GetCatalogue()->GetPCSWVersion(version);
  m_items[0] = {root, QLine(), "PC", QString::fromStdString(version.substr(0, 4))};
  m_rootRight = kMargin + 2 * h + w;
  // With h = 16 and two controllers the trunk ends at 52 + 128 = 180, exactly where the second
  // controller's connector leaves it.
  m_trunkEnd = kMargin + 2 * h + 4 * h * count;
  for (int i = 1; i <= count; ++i) {
    // With h = 16 the first box starts at (72, 100) and the next one 64 lower. Its connector runs
    // at y = 116 from the trunk at x = 40 to the box's left edge at 72; a change to one offset
    // must be matched in the others.
    QRect box = root.translated(2 * h + kMargin, 5 * h + 4 * h * (i - 1));
    const auto* record = konfig->GetController(i - 1);
    m_items[i] = {box, QLine(kTrunkX, box.top() + h, 2 * h + kTrunkX, box.top() + h),
                  platform::ui::fromCp1252(record->ordnername), platform::ui::fromCp1252(record->name)};
  }
  konfig->SelectController(previous);
}

void CProjVW::UpdateScrollSizes() {
  const int level = m_app.IsProjectOpen() == 2 ? 1 : 0;
  const int height = level ? kControllerLevelHeight : m_trunkEnd + 80;
  horizontalScrollBar()->setRange(0, std::max(0, kLevelWidth - viewport()->width()));
  verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  // Comes after the ranges because a scroll bar clamps its value to the range it has at that
  // moment.
  if (level == 1 || height >= kRestoreMinHeight) verticalScrollBar()->setValue(m_scroll[level]);
  viewport()->update();
}

void CProjVW::SelectItem(int i) {
  if (i < 0 || i >= static_cast<int>(m_items.size())) return;
  m_selected = i;
  // Choosing the PC changes only selection and title; the current controller stays the one chosen
  // before.
  if (i > 0) {
    m_app.GetProjKonfig()->SelectController(i - 1);
    m_app.ReadBlockedMenuCommands();
  }
  // simplified() removes the blank left over when one of the two texts is empty.
  const QString caption = (m_items[i].first + " " + m_items[i].second).simplified();
  m_doc.SetTitle(caption);
  viewport()->update();
}

// Takes controllers only; 0 (the PC) and numbers past the last are ignored.
void CProjVW::SetSelectedItem(int i) {
  if (i >= 1 && i <= m_app.GetProjKonfig()->GetControllerCount()) SelectItem(i);
}

void CProjVW::BuildProgramGroups() {
  auto* konfig = m_app.GetProjKonfig();
  int active = 0;
  std::string name;
  // The index runs up to and including GetAchsanzahl(), and entries for which GetAchse returns 1
  // are counted.
  for (int i = 0; i <= konfig->GetAchsanzahl(); ++i) active += konfig->GetAchse(i, name) == 1 ? 1 : 0;
  QFontMetrics fm(font());
  QString caption = platform::ui::resString(16003);
  m_groups.Build(controllerPjIni(), active, fm.horizontalAdvance(caption), fm.height());
}

// The order matters. Selecting comes first because the groups and controllerPjIni() depend on the
// current controller, and state 2 must be set before UpdateScrollSizes picks the height. The
// project level's placement is written before readPlacement moves the frame.
void CProjVW::EnterControllerLevel() {
  if (m_selected < 1) return;
  m_app.GetProjKonfig()->SelectController(m_selected - 1);
  m_app.ReadBlockedMenuCommands();
  BuildProgramGroups();
  m_app.SetProjectState(2);
  ShowControllerPicture();
  writePlacement(m_app.GetProjectDir() + "pj.ini");
  readPlacement(controllerPjIni());
  m_doc.CreateArchivEinstellungen();
  m_app.GetProjKonfig()->CreateNcCommWindow();
  UpdateScrollSizes();
}

void CProjVW::LeaveControllerLevel() {
  // Asked before anything is changed, so a refusal leaves the controller level intact.
  if (!m_app.QueryCloseControllerWindows()) return;
  ControllerLink* link = m_app.GetLink();
  if (link && link->IsConnected()) link->Disconnect();
  m_app.SetProjectState(1);
  if (m_picture) m_picture->hide();
  m_resetFlag = false;
  m_doc.DeleteArchivEinstellungen();
  // The frame still has the controller level's geometry here; the next line replaces it.
  writePlacement(controllerPjIni());
  readPlacement(m_app.GetProjectDir() + "pj.ini");
  UpdateScrollSizes();
}

void CProjVW::OnToggleLevel() {
  if (m_app.IsProjectOpen() == 2)
    LeaveControllerLevel();
  else
    EnterControllerLevel();
}

void CProjVW::AfterDisconnect() {
  // Without a pending reset the groups stay as they are.
  if (!m_resetFlag) return;
  BuildProgramGroups();
  m_resetFlag = false;
  viewport()->update();
}

// isHidden() tells whether the picture itself was hidden, so the answer stays true while the
// surrounding window is not on screen.
bool CProjVW::HasPicture() const { return m_picture && !m_picture->isHidden(); }

void CProjVW::ShowControllerPicture() {
  using project::model::Message;
  std::string file;
  // A controller without a picture file is no error; nothing is shown and no message appears.
  if (!CHilfe(m_app.helpEnvironment()).FindPictureFile(1, file)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  masks::CImageBuf bytes;
  int status = 0;
  const bool loaded = bytes.LoadFile(file, status);
  platform::picture::RgbImage decoded;
  const platform::picture::DecodeResult result =
      loaded ? platform::picture::decodePicture(bytes.bytes(), decoded) : platform::picture::DecodeResult{};
  // Restored before the messages below, so they do not appear under the wait cursor.
  QApplication::restoreOverrideCursor();
  if (!loaded) {
    project::model::showMessage(Message().text(16145).literal("\r\n" + masks::GetImageErrorText(status)));
    return;
  }
  if (!result.ok) {
    project::model::showMessage(Message().literal(
        platform::text::format("Picture error %d while decoding: %s", result.code, result.error.c_str())));
    delete m_picture;
    m_picture = nullptr;
    return;
  }
  const QImage image = platform::picture::toQImage(decoded);
  // Kept in unscrolled coordinates. The widget's own place subtracts the scroll position: scrolled
  // 50 to the right, the picture starts at x = 150.
  m_pictureRect = QRect(kPictureOffset, 0, image.width(), image.height());
  if (!m_picture) {
    m_picture = new platform::picture::CBildStatic(viewport());
    m_picture->SetBkColor(0xFFFFFF);
    m_picture->Create("", platform::picture::CBildStatic::kCentreImage, m_pictureRect, viewport(), -1);
  }
  m_picture->setGeometry(
      m_pictureRect.translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value()));
  m_picture->SetBitmap(&image);
  m_picture->show();
  // Disabled, the picture takes no mouse or keyboard input of its own.
  m_picture->setEnabled(false);
}

void CProjVW::openHelp(int n) {
  std::string file;
  if (CHilfe(m_app.helpEnvironment()).FindHelpFile("pj", n, file, 1)) {
    CallHtmlHelp("CProjVW", file, platform::ui::kHelpDisplayTopic, 0);
  }
}

void CProjVW::OpenContextHelp(std::uint32_t helpId) {
  std::string file;
  if (!CHilfe(m_app.helpEnvironment()).FindHelpFile("pj", 1, file, 1)) return;
  // An id of 0 opens the file's default topic instead of a context entry.
  CallHtmlHelp("CProjVW", file, helpId ? platform::ui::kHelpContext : platform::ui::kHelpDisplayTopic,
               helpId);
}

void CProjVW::readPlacement(const std::string& iniPath) {
  project::model::WindowPlacement placement;
  int value = 0;
  if (!project::model::ReadWindowPlacement(kWindowNumber, kWindowName, placement, value, iniPath)) return;
  // The view may sit several widgets deep, so the search climbs until it meets the MDI window.
  QWidget* frame = parentWidget();
  while (frame && !qobject_cast<QMdiSubWindow*>(frame)) frame = frame->parentWidget();
  if (!frame) return;
  const int w = placement.right - placement.left;
  const int h = placement.bottom - placement.top;
  // An empty or negative size is ignored, but a stored maximised state (3, as writePlacement sets
  // it) is still applied.
  if (w > 0 && h > 0) frame->setGeometry(placement.left, placement.top, w, h);
  if (placement.showCmd == 3) frame->showMaximized();
}

void CProjVW::PlaceFrame(const QRect& rect) {
  QWidget* frame = parentWidget();
  while (frame && !qobject_cast<QMdiSubWindow*>(frame)) frame = frame->parentWidget();
  if (!frame) return;
  // Made normal first, so that rect becomes the size on screen even if the frame was maximised or
  // minimised.
  frame->showNormal();
  frame->setGeometry(rect);
  frame->update();
}

void CProjVW::writePlacement(const std::string& iniPath) {
  QWidget* frame = parentWidget();
  while (frame && !qobject_cast<QMdiSubWindow*>(frame)) frame = frame->parentWidget();
  if (!frame) return;
  project::model::WindowPlacement placement;
  // For a maximised frame the normal geometry is stored; otherwise the size to go back to would be
  // lost.
  const QRect r = frame->isMaximized() ? frame->normalGeometry() : frame->geometry();
  placement.showCmd = frame->isMaximized() ? 3 : (frame->isMinimized() ? 2 : 1);
  placement.minX = placement.minY = placement.maxX = placement.maxY = -1;
  placement.left = r.left();
  placement.top = r.top();
  // QRect::right() is one less than left plus width. With left 10 and width 300 this stores 310,
  // and readPlacement gets 300 back.
  placement.right = r.left() + r.width();
  placement.bottom = r.top() + r.height();
  project::model::WriteWindowPlacement(kWindowNumber, kWindowName, placement, 0, iniPath);
}

// Turns a viewport point into content coordinates, in which the items and m_pictureRect are kept.
QPoint CProjVW::logical(const QPoint& p) const {
  return p + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// The picture is a child widget and must be moved by hand; the rest is repainted at the new scroll
// position.
void CProjVW::scrollContentsBy(int dx, int dy) {
  if (m_picture) m_picture->move(m_picture->pos() + QPoint(dx, dy));
  viewport()->update();
}

}  // namespace tarvos32::ui
