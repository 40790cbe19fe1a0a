/*
 * Imitates an operator panel: buttons and keys send single bytes to the port, and received bytes
 * pass through display_, whose text then replaces the contents of the edit field. The engine
 * delivers data and the end of panel mode as messages to window_, so Start must be called before
 * anything is received. Closing is a request: End asks the engine to leave panel mode, and the
 * dialog goes only when kPanelEnd has come back and set ended_.
 */
#include "kvxtty/ui/CQp7Simulation.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kvxtty/core/CKvxTty.h"
#include "kvxtty/core/CKvxTtyKom.h"
#include "kvxtty/core/KvxTtyConstants.h"
#include "kvxtty/core/TerminalMenuTexts.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageBox.h"
#include "kvxtty/ui/KvxttyUiConstants.h"

namespace kvxtty::ui {

namespace {
constexpr std::uint32_t kDisplayId = 1000;
// Zero means "nothing to send", both in the button table and as the result of arrowByte, so a zero
// byte cannot be sent from either.
constexpr char kNoByte = 0;
constexpr char kCarriageReturn = '\r';
constexpr char kEscape = 0x1B;

// The panel's buttons: id, caption, byte sent, and place in the grid.
struct PanelButton {
  std::uint32_t id;
  const char* caption;
  char byte;
  int row;
  int column;
};

// Digits, minus and dot send their ASCII code, so "7" sends 0x37. ALT carries kNoByte, so clicking
// it sends nothing. The position comes from row and column, not from the order of entries.
constexpr PanelButton kButtons[] = {
    {1014, "ME", 0x61, 0, 0},  {1018, "TE", 0x62, 0, 1}, {1022, "PR", 0x63, 0, 2},
    {1034, "F1", 0x64, 0, 3},  {1026, "F2", 0x65, 0, 4}, {1011, "1", 0x31, 1, 0},
    {1012, "2", 0x32, 1, 1},   {1013, "3", 0x33, 1, 2},  {1027, "UP", 0x66, 1, 3},
    {1024, "CLR", 0x08, 1, 4}, {1015, "4", 0x34, 2, 0},  {1016, "5", 0x35, 2, 1},
    {1017, "6", 0x36, 2, 2},   {1029, "LF", 0x68, 2, 3}, {1030, "RT", 0x69, 2, 4},
    {1019, "7", 0x37, 3, 0},   {1020, "8", 0x38, 3, 1},  {1021, "9", 0x39, 3, 2},
    {1028, "DN", 0x67, 3, 3},  {1025, "CR", 0x0C, 3, 4}, {1032, "0", 0x30, 4, 0},
    {1031, "-", 0x2D, 4, 1},   {1033, ".", 0x2E, 4, 2},  {1023, "ALT", kNoByte, 4, 3},
};

// The letters the shifted number keys stand for, as the panel labels them.
constexpr const char* kLabels[] = {"a", "b", "c", "d", "e", "(shift)", "BS", "CR"};

// Keys that send their byte once per press, never again while held.
char arrowByte(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return PanelKey::kEnter;
    case Qt::Key_Left:
      return PanelKey::kLeft;
    case Qt::Key_Up:
      return PanelKey::kUp;
    case Qt::Key_Right:
      return PanelKey::kRight;
    case Qt::Key_Down:
      return PanelKey::kDown;
    default:
      return kNoByte;
  }
}
}  // namespace

CQp7Simulation::CQp7Simulation(CKvxTty& tty, CKvxTtyKom& kom, QWidget* parent)
    : ResourceDialog(kQp7SimulationDialogId, parent), tty_(tty), kom_(kom) {
  setObjectName("CQp7Simulation");
  setWindowTitle("QP7 simulation");
  auto* layout = new QVBoxLayout(this);
  edit_ = new QPlainTextEdit(this);
  edit_->setObjectName(QStringLiteral("id%1").arg(kDisplayId));
  edit_->setReadOnly(true);
  // Without focus the field cannot take key presses away from the dialog's keyPressEvent.
  edit_->setFocusPolicy(Qt::NoFocus);
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit_->setStyleSheet("QPlainTextEdit { background: white; color: black; }");
  QFont font("Courier New");
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(14);
  edit_->setFont(font);
  const QFontMetrics metrics(font);
  // Two columns and one line more than the panel has leave room for the field's margins, as there
  // are no scroll bars to reach hidden text.
  edit_->setFixedSize(metrics.horizontalAdvance(QString(kPanelColumns + 2, 'M')),
                      metrics.lineSpacing() * static_cast<int>(kPanelLines + 1));
  layout->addWidget(edit_, 0, Qt::AlignHCenter);
  auto* grid = new QGridLayout;
  buildButtons(*grid);
  layout->addLayout(grid);
  auto* labels = new QHBoxLayout;
  for (const char* text : kLabels) labels->addWidget(new QLabel(text, this));
  layout->addLayout(labels);
  window_ = std::make_unique<platform::msg::MessageWindow>(
      [this](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam l) {
        return onMessage(m, w, l);
      });
  edit_->setPlainText(QString::fromLatin1(display_.Text().c_str()).remove('\r'));
}

// The handler captures this dialog, so it must be removed before the engine could call it on a
// destroyed object.
CQp7Simulation::~CQp7Simulation() { kom_.SetPanelTimeoutHandler(nullptr); }

void CQp7Simulation::buildButtons(QGridLayout& grid) {
  for (const PanelButton& b : kButtons) {
    auto* button = new QPushButton(b.caption, this);
    button->setObjectName(QStringLiteral("id%1").arg(b.id));
    button->setFocusPolicy(Qt::NoFocus);  // the dialog itself takes every key
    // No button may become the dialog's default one, because Enter belongs to the panel.
    button->setAutoDefault(false);
    const char byte = b.byte;
    connect(button, &QPushButton::clicked, this, [this, byte] {
      if (byte != kNoByte) sendKey(byte);
    });
    grid.addWidget(button, b.row, b.column);
  }
}

// A quiet line shows "timeout" and the panel keeps waiting; while that box
// is open further time-outs show no second one.
bool CQp7Simulation::Start() {
  // The handler is installed before panel mode starts, so even an early time-out finds it. The
  // message box runs its own event loop, in which the handler can be called again; timeoutShown_
  // stops that.
  kom_.SetPanelTimeoutHandler([this] {
    if (timeoutShown_) return;
    timeoutShown_ = true;
    platform::ui::messageBox(this, "timeout", platform::ui::Buttons::Ok, platform::ui::Icon::Warning, "QP7");
    timeoutShown_ = false;
  });
  // The receiving window goes to the engine here; the result is true only when the engine answers
  // kOk.
  return kom_.StartPanelMode(window_->hwnd()) == KomResult::kOk;
}

void CQp7Simulation::sendKey(char byte) { tty_.SendByte(static_cast<unsigned char>(byte)); }

platform::msg::LResult CQp7Simulation::onMessage(platform::msg::UINT message, platform::msg::WParam w,
                                                 platform::msg::LParam l) {
  if (message == ViewMessage::kPanelEnd) {
    // Set before done(), so that reject and closeEvent let the dialog go from here on.
    ended_ = true;
    done(QDialog::Rejected);
  } else if (message == WM_SERIAL_DATA && w == 0 && l != 0) {
    // The LParam holds the address of a ReceivedBytes object, which is why zero is ruled out
    // before the cast.
    display_.Receive(reinterpret_cast<ReceivedBytes*>(l)->take());
    // The whole text is set anew each time, as display_ keeps the state of the panel. Carriage
    // returns are removed so that only line feeds break lines.
    edit_->setPlainText(QString::fromStdString(platform::text::cp1252ToUtf8(display_.Text())).remove('\r'));
  }
  return 0;
}

// Asks the engine only once, however often Esc, Cancel or the close button is used. The engine is
// given kPanelEnd as the message that onMessage waits for.
void CQp7Simulation::End() {
  if (ending_) return;
  ending_ = true;
  kom_.SetPanelEnd(ViewMessage::kPanelEnd);
}

// The order matters: Esc ends the panel, then the special keys are tried, and only then the typed
// character. A held arrow key sends one byte, while a held "5" sends one for each repeat.
void CQp7Simulation::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    End();
    return;
  }
  if (const char byte = arrowByte(event->key()); byte != kNoByte) {
    // A repeat is dropped here and does not reach the base class either.
    if (!event->isAutoRepeat()) sendKey(byte);
    return;
  }
  const std::string typed = platform::text::utf8ToCp1252(event->text().toStdString());
  // Keys without text, such as Shift, and texts that are not exactly one Windows-1252 byte go to
  // the base class.
  if (typed.size() != 1) {
    ResourceDialog::keyPressEvent(event);
    return;
  }
  const auto c = static_cast<unsigned char>(typed[0]);
  if (IsPanelCharacter(c)) {
    sendKey(static_cast<char>(c));
    return;
  }
  // The real Enter and Esc keys have returned further up; the same control codes from another key
  // combination are dropped.
  if (c == kCarriageReturn || c == kEscape) return;
  ResourceDialog::keyPressEvent(event);
}

// Cancel and closing the window end the panel mode first; the dialog goes
// when the engine has ended it.
void CQp7Simulation::reject() {
  // The first call only starts the ending through End; after kPanelEnd the base class may close
  // the dialog.
  if (ended_) {
    ResourceDialog::reject();
    return;
  }
  End();
}

void CQp7Simulation::closeEvent(QCloseEvent* event) {
  if (ended_) {
    event->accept();
    return;
  }
  // The window stays open for now; once the engine has ended panel mode, onMessage closes it
  // through done().
  event->ignore();
  End();
}

}  // namespace kvxtty::ui
