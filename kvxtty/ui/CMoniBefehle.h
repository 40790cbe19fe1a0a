#pragma once
// The firmware-monitor dialog: sends diagnostic telegrams ("DG" and a
// command line) or raw telegram lines to the controller and shows the
// answers in the terminal window. Modeless; while it is open the terminal
// window is not the port's receive window and its transfers are disabled.

#include <memory>
#include <string>

#include "platform/msg/MessageWindow.h"
#include "platform/ui/ResourceDialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kvxtty {
class CKvxTtyKom;
}

namespace kvxtty::ui {

class CKvxttyView;

class CMoniBefehle : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  enum class Mode { None = 0, FirmwareMonitor = 1, SerialTransfer = 2 };

  CMoniBefehle(CKvxTtyKom& kom, CKvxttyView& view, QWidget* parent = nullptr);
  ~CMoniBefehle() override;

  // The menu's commands.
  void ChooseAddress();
  void ActivateFirmwareMonitor();
  void SerialDataTransfer();

  Mode CurrentMode() const { return mode_; }
  int Station() const { return station_; }
  QPlainTextEdit* CommandEdit() const { return edit_; }
  QPushButton* OkButton() const { return ok_; }
  // The telegram that OK sends for the line that holds the caret.
  std::string TelegramForLine(const std::string& line) const;

  void accept() override;
  void reject() override;

 private:
  void send(const std::string& telegram);
  void onReply(int code);
  void setFunction(const char* name, Mode mode);
  void finishClosing();

  CKvxTtyKom& kom_;
  CKvxttyView& view_;
  int languageOffset_;
  int station_ = 0;
  Mode mode_ = Mode::None;
  bool closing_ = false;
  std::string reply_;
  QLabel* address_;
  QLabel* function_;
  QPlainTextEdit* edit_;
  QPushButton* ok_;
  std::unique_ptr<platform::msg::MessageWindow> window_;
};

}  // namespace kvxtty::ui
