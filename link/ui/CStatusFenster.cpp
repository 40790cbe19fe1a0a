#include "link/ui/CStatusFenster.h"

#include <QFontMetrics>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "iflib/contract/ExportNames.h"
#include "link/core/CReceiverProtoWnd.h"
#include "link/core/StatusBlock.h"
#include "link/ui/CStatusDetailDlg.h"
#include "platform/msg/Messages.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"

namespace ctrllink::ui {

using platform::msg::LParam;
using platform::msg::WParam;
using platform::ui::resString;

namespace {
constexpr int kMargin = 2;
// Room the window manager's title bar takes for its buttons, in text heights.
constexpr int kTitleButtonsHeights = 6;
constexpr double kTitleFontScale = 1.2;
const QString kCellSample = QStringLiteral("MM");
}  // namespace

CStatusFenster::CStatusFenster(CReceiverProtoWnd& link, platform::msg::Clock* clock)
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint), link_(link) {
  setObjectName(QStringLiteral("CStatusFenster"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  platform::ui::installDialogHelp(*this, {kLinkHelpKey, 0});
  window_ = std::make_unique<platform::msg::MessageWindow>(
      [this](platform::msg::UINT m, WParam w, LParam l) { return OnMessage(m, w, l); }, clock);
}

CStatusFenster::~CStatusFenster() {
  if (registered_) link_.UnregisterLinkListener(hwnd(), kStatusListenerBase);
  link_.CancelRequestsOfWindow(hwnd());
  link_.SetStatusTextSink(nullptr);
}

void CStatusFenster::Create(QWidget* frame) {
  if (frame) setParent(frame, windowFlags());
  setWindowTitle(resString(LinkText::kStatusTitle));
  const QFontMetrics fm(font());
  const QString text = resString(static_cast<std::uint32_t>(textId_));
  textSize_ = QSize(std::max(fm.horizontalAdvance(text), fm.horizontalAdvance(kCellSample) * 3), fm.height());
  // Wide enough for the whole title beside the title bar's buttons; window
  // managers draw titles in a bold and often larger font.
  QFont titleFont = font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * kTitleFontScale);
  const int titleWidth =
      QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleButtonsHeights * fm.height();
  resize(std::max(textSize_.width() + 2 * textSize_.height(), titleWidth),
         textSize_.height() + 2 * kMargin + 2);
  initialSize_ = size();
  if (frame) {
    // A frame not shown yet has not laid out its client area.
    if (frame->layout()) frame->layout()->activate();
    lastAnchor_ = ClientAnchor();
    move(lastAnchor_.x() - frameGeometry().width(), lastAnchor_.y());
  }
  show();
  link_.SetStatusTextSink([this](int id) { SetTextId(id); });
  link_.RegisterLinkListener(hwnd(), kStatusListenerBase);
  registered_ = true;
}

// The top right corner of the frame's client area (below its menu and
// toolbar) on the screen: the window keeps its place beside it.
QPoint CStatusFenster::ClientAnchor() const {
  const QWidget* client = parentWidget();
  if (!client) return {};
  if (auto* main = qobject_cast<const QMainWindow*>(client); main && main->centralWidget())
    client = main->centralWidget();
  return client->mapToGlobal(QPoint(client->width(), 0));
}

// The frame's position and width as given are not enough: a window manager
// moves the client area by its decorations when it maps or maximises the
// frame, so the window follows the client area itself.
void CStatusFenster::FollowFrameMove(int, int) { FollowClientArea(); }

void CStatusFenster::FollowFrameSize(int) { FollowClientArea(); }

void CStatusFenster::FollowClientArea() {
  const QPoint anchor = ClientAnchor();
  move(pos() + anchor - lastAnchor_);
  lastAnchor_ = anchor;
}

void CStatusFenster::SetTextId(int id) {
  textId_ = id;
  update();
}

platform::msg::LResult CStatusFenster::OnMessage(platform::msg::UINT message, WParam wParam, LParam lParam) {
  if (message == kStatusListenerBase) OnConnect();
  if (message == kStatusListenerBase + 1) OnDisconnect();
  if (message == kStatusCompletion)
    OnStatus(static_cast<std::uint32_t>(wParam), static_cast<std::uint32_t>(lParam));
  return 0;
}

// Without the status export StatusHolen succeeds without queuing anything
// (the window shows that instead); only a queued request is waited for.
void CStatusFenster::QueueStatus() {
  requestActive_ = link_.StatusHolen(hwnd(), kStatusCompletion, status_, sizeof status_, 1) == 0 &&
                   link_.HasExport(iflib::exports::kStatusHolenS) == 1;
}

void CStatusFenster::OnConnect() {
  QueueStatus();
  platform::msg::PostMessage(link_.GetSafeHwnd(), WM_LINK_CONNECT_ACK, 0, 0);
}

void CStatusFenster::OnDisconnect() {
  link_.CancelRequest(hwnd(), kStatusCompletion);
  requestActive_ = false;
  layoutKnown_ = false;
  textId_ = LinkText::kStatusUnknown;
  resize(initialSize_);
  update();
  platform::msg::PostMessage(link_.GetSafeHwnd(), WM_LINK_DISCONNECT_ACK, 0, 0);
}

void CStatusFenster::OnStatus(std::uint32_t code, std::uint32_t value) {
  if (!requestActive_) return;
  if (code != 0) {
    link_.CancelRequest(hwnd(), kStatusCompletion);
    requestActive_ = false;
    std::string text;
    link_.FormatError(code, value, text);
    platform::ui::messageBox(this,
                             resString(LinkText::kStatusError) + "\n\n" + platform::ui::fromCp1252(text),
                             platform::ui::Buttons::Ok, platform::ui::Icon::Warning);
    // The link may have been closed while the box was up.
    if (link_.IsConnected()) QueueStatus();
    return;
  }
  if (!layoutKnown_) MeasureFirstStatus();
  update();
}

int CStatusFenster::CellCount() const { return StatusBlock(status_).announcedCells(); }

void CStatusFenster::MeasureFirstStatus() {
  const QFontMetrics fm(font());
  cellSize_ = QSize(fm.horizontalAdvance(kCellSample), fm.height());
  const int inner = width();
  const int columns = std::max(1, (inner - 2) / (cellSize_.width() + 2));
  const int rows = (CellCount() + columns - 1) / columns;
  resize(width(), height() + 2 * rows * (cellSize_.height() + 1) - textSize_.height());
  const int used = std::min(columns, std::max(1, CellCount())) * (cellSize_.width() + 2);
  firstCell_ = QPoint(std::max(0, (width() - used) / 2), kMargin);
  layoutKnown_ = true;
}

void CStatusFenster::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  if (!layoutKnown_) {
    p.setPen(Qt::red);
    p.drawText(QRect(0, kMargin, width(), textSize_.height()), Qt::AlignHCenter | Qt::AlignTop,
               resString(static_cast<std::uint32_t>(textId_)));
    return;
  }
  QPoint at = firstCell_;
  for (const StatusBlock::Cell& cell : StatusBlock(status_).cells()) {
    if (at.x() + cellSize_.width() > width())
      at = QPoint(firstCell_.x(), at.y() + 2 * cellSize_.height() + 2);
    p.setPen(cell.value != 0 ? Qt::red : palette().windowText().color());
    p.drawText(QRect(at, cellSize_), Qt::AlignCenter, QString::fromLatin1(cell.name, 2));
    p.drawText(QRect(at + QPoint(0, cellSize_.height() + 2), cellSize_), Qt::AlignCenter,
               QString::number(cell.value, 16).toUpper());
    at.rx() += cellSize_.width() + 2;
  }
}

void CStatusFenster::mouseDoubleClickEvent(QMouseEvent*) {
  if (!layoutKnown_ || detailOpen_) return;
  detailOpen_ = true;
  CStatusDetailDlg dialog(link_, status_, this);
  platform::ui::execModal(dialog);
  detailOpen_ = false;
}

}  // namespace ctrllink::ui
