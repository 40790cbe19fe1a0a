/*
 * Sends telegrams to the controller and passes the answers to the terminal view. A menu command
 * sets the mode, which decides how TelegramForLine builds a telegram and how onReply shows the
 * answer. Sending is asynchronous: send disables OK and gives the engine reply_ to fill, then a
 * message to window_ leads to onReply, which enables OK again. Closing takes two steps, because
 * the object has to outlive a telegram that is still under way.
 */
#include "kvxtty/ui/CMoniBefehle.h"

#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include "kvxtty/core/CKvxTtyKom.h"
#include "kvxtty/core/KvxTtyConstants.h"
#include "kvxtty/core/TerminalMenuTexts.h"
#include "kvxtty/core/TerminalTexts.h"
#include "kvxtty/ui/CKvxAdresse.h"
#include "kvxtty/ui/CKvxttyView.h"
#include "kvxtty/ui/SmallDialogs.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageBox.h"
#include "kvxtty/ui/KvxttyUiConstants.h"

namespace kvxtty::ui {

namespace {
constexpr std::uint32_t kCommandId = 1000;
constexpr std::uint32_t kAddressLabelId = 1016;
constexpr std::uint32_t kFunctionLabelId = 1017;
constexpr std::uint32_t kActivateId = 32806;
constexpr std::uint32_t kSerialId = 32803;
constexpr std::uint32_t kAddressCommandId = 32805;
constexpr const char* kAddressText = "KVX Address :";
constexpr const char* kFunctionText = "Function :";
constexpr const char* kNoFunction = " -----------------";
constexpr const char* kFirmwareFunction = "Monitor of KVX Firmware";
constexpr const char* kSerialFunction = "DNC Function";
constexpr const char* kDiagnosis = "DG";
constexpr const char* kDiagnosisAll = "!";

// Changes only a to z, so Windows-1252 letters outside ASCII keep their byte whatever the locale.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}
}  // namespace

CMoniBefehle::CMoniBefehle(CKvxTtyKom& kom, CKvxttyView& view, QWidget* parent)
    : ResourceDialog(kMoniBefehleDialogId, parent),
      kom_(kom),
      view_(view),
      languageOffset_(view.LanguageOffset()) {
  setObjectName("CMoniBefehle");
  setWindowTitle("Monitor (KVX Firmware)");
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* menus = new QMenuBar(this);
  const auto add = [this](QMenu* menu, std::uint32_t id, const char* text, void (CMoniBefehle::*slot)()) {
    menu->addAction(text, this, slot)->setObjectName(QString::number(id));
  };
  QMenu* functions = menus->addMenu("&Functions");
  add(functions, kActivateId, "&Activate the firmware Monitor", &CMoniBefehle::ActivateFirmwareMonitor);
  add(functions, kSerialId, "&Serial data transfer", &CMoniBefehle::SerialDataTransfer);
  add(menus->addMenu("&Optionen"), kAddressCommandId, "KVX &Address", &CMoniBefehle::ChooseAddress);
  layout->setMenuBar(menus);
  // The 0 shown here matches the initial value of station_.
  AddLabel(*this, *layout, kAddressLabelId, QStringLiteral("%1 0").arg(kAddressText));
  AddLabel(*this, *layout, kFunctionLabelId, QString(kFunctionText) + kNoFunction);
  address_ = controlAs<QLabel>(kAddressLabelId);
  function_ = controlAs<QLabel>(kFunctionLabelId);
  edit_ = new QPlainTextEdit(this);
  edit_->setObjectName(QStringLiteral("id%1").arg(kCommandId));
  layout->addWidget(edit_);
  AddOkCancel(*this, *layout);
  // OK stays off until a function is chosen, as accept does nothing in Mode::None.
  ok_ = findChild<QPushButton*>("id1");
  ok_->setEnabled(false);
  // The result code arrives in the unsigned WParam; the casts turn it back into an int, so a
  // negative code keeps its sign.
  window_ = std::make_unique<platform::msg::MessageWindow>(
      [this](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam) {
        if (m == ViewMessage::kFirmwareReply)
          onReply(static_cast<int>(static_cast<platform::msg::LParam>(w)));
        return platform::msg::LResult{0};
      });
}

CMoniBefehle::~CMoniBefehle() = default;

// Cancelling the address dialog keeps the old station. A new one is used from the next send on.
void CMoniBefehle::ChooseAddress() {
  CKvxAdresse dialog(station_, this);
  if (platform::ui::execModal(dialog) != QDialog::Accepted) return;
  station_ = dialog.Station();
  address_->setText(QStringLiteral("%1 %2").arg(kAddressText).arg(station_));
}

// Changes label and mode together, so the dialog shows the function that is really in force.
void CMoniBefehle::setFunction(const char* name, Mode mode) {
  function_->setText(QStringLiteral("%1 %2").arg(kFunctionText, name));
  mode_ = mode;
}

// Sends the bare "DG" straight away, without TelegramForLine, so no "!" is added. OK becomes
// available when onReply has run.
void CMoniBefehle::ActivateFirmwareMonitor() {
  setFunction(kFirmwareFunction, Mode::FirmwareMonitor);
  send(kDiagnosis);
}

// Nothing is sent here, so no reply would enable OK; it has to be done directly.
void CMoniBefehle::SerialDataTransfer() {
  setFunction(kSerialFunction, Mode::SerialTransfer);
  ok_->setEnabled(true);
}

// In serial mode the line goes out unchanged. Otherwise it gets the prefix and capitals: "r100"
// becomes "DGR100", and an empty line becomes "DG!".
std::string CMoniBefehle::TelegramForLine(const std::string& line) const {
  if (mode_ == Mode::SerialTransfer) return line;
  return upper(std::string(kDiagnosis) + (line.empty() ? kDiagnosisAll : line));
}

// OK sends the line that holds the caret; the firmware monitor's lines are
// also written into the terminal window.
void CMoniBefehle::accept() {
  if (mode_ == Mode::None) return;
  // A block is one paragraph of the edit field, so a long line wrapped on the screen is still sent
  // whole. The bytes sent are Windows-1252, not UTF-8.
  const std::string line = platform::text::utf8ToCp1252(edit_->textCursor().block().text().toStdString());
  // The echo comes before send, because send can call onReply itself and the answer belongs below
  // the line.
  if (mode_ == Mode::FirmwareMonitor) view_.ShowFirmwareText("\r\n" + line, false);
  send(TelegramForLine(line));
}

// reply_ is a member because the engine fills it after this call has returned. OK is disabled
// first, since a non-zero code runs onReply at once and that enables it again.
void CMoniBefehle::send(const std::string& telegram) {
  ok_->setEnabled(false);
  reply_.clear();
  const int code = kom_.SendTelegram(telegram, &reply_, window_->hwnd(), ViewMessage::kFirmwareReply,
                                     station_, TelegramKind::ReplyExpected, kTelegramAttempts);
  if (code != 0) onReply(code);
}

void CMoniBefehle::onReply(int code) {
  // Once the dialog is closing, the reply only completes the closing; neither text nor an error
  // box appears.
  if (closing_) {
    finishClosing();
    return;
  }
  if (code != 0) {
    platform::ui::messageBox(this, Text(TextId::kLineError + languageOffset_), platform::ui::Buttons::Ok,
                             platform::ui::Icon::Stop, kErrorCaption);
  } else if (mode_ == Mode::FirmwareMonitor) {
    view_.ShowFirmwareText("\r\n" + FirmwareReplyText(reply_), false);
  } else {
    view_.ShowFirmwareText(ShowControlCharacters(reply_), true);
  }
  // This also runs after an error, so the same line can be sent again.
  ok_->setEnabled(mode_ != Mode::None);
  edit_->setFocus();
}

// Cancel gives the line back to the terminal window and ends the dialog; a
// telegram still under way is waited for first, as its reply lands here.
void CMoniBefehle::reject() {
  ResourceDialog::reject();
  if (QWidget* main = view_.window()) main->activateWindow();
  // Set before Busy is asked, so a reply that arrives from now on ends in finishClosing.
  closing_ = true;
  if (!kom_.Busy()) finishClosing();
}

// deleteLater is needed because this can run inside the callback of window_, which the dialog
// owns; deleting at once would destroy that window during its own call.
void CMoniBefehle::finishClosing() {
  view_.FirmwareMonitorClosed();
  deleteLater();
}

}  // namespace kvxtty::ui
