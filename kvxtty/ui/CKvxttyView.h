#pragma once
// The terminal window's view: shows everything the controller sends, sends
// every typed character, and runs the terminal scripts. It is the port's
// receive window (WM_SERIAL_DATA) and the script runner's user interface;
// its own packet endpoint takes S-records that a script asked for.

#include <QPlainTextEdit>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "kvxtty/core/CKvxTty.h"
#include "kvxtty/core/CKvxTtyKom.h"
#include "kvxtty/core/CopyDataScriptPackets.h"
#include "kvxtty/core/KomScriptEngine.h"
#include "kvxtty/core/ScriptUi.h"
#include "kvxtty/core/TerminalCommandLine.h"
#include "kvxtty/core/TerminalScriptRunner.h"
#include "kvxtty/ui/TerminalFont.h"
#include "platform/msg/MessageWindow.h"
#include "platform/ui/CommandMap.h"

class QPrinter;

namespace platform::copydata {
class CopyDataEndpoint;
}

namespace kvxtty::ui {

class CMoniBefehle;

class CKvxttyView : public QPlainTextEdit, public ScriptUi {
  Q_OBJECT
 public:
  using Hwnd = platform::msg::Hwnd;

  CKvxttyView(CKvxTty& tty, CKvxTtyKom& kom, std::string settingsPath, QWidget* parent = nullptr);
  ~CKvxttyView() override;

  Hwnd hwnd() const { return window_->hwnd(); }
  TerminalScriptRunner& Runner() { return *runner_; }
  std::uint32_t PacketHandle() const;

  // A start from the command line: the caller, the port, the station, the
  // language, and whether nobody sees the program.
  void SetCommandLine(const TerminalCommandLine& commandLine);
  void SetLanguageOffset(int offset);
  int LanguageOffset() const { return languageOffset_; }
  void SetLocalEcho(bool on) { localEcho_ = on; }
  bool LocalEcho() const { return localEcho_; }
  bool Busy() const { return busy_; }
  // Started with "/window:hide": nobody sees the program.
  bool Hidden() const { return hidden_; }

  // The received bytes as the window shows them.
  void ShowReceived(std::string_view bytes);
  // The window's text as the controller's bytes made it (CR LF line ends).
  const std::string& WindowText() const { return text_; }
  const TerminalFont& Font() const { return font_; }

  // Text of the firmware-monitor dialog: appended, or in place of the
  // window's text; the window keeps at most 0x3FFF characters.
  void ShowFirmwareText(const std::string& text, bool replace);
  // The firmware-monitor dialog went: the view takes the line back.
  void FirmwareMonitorClosed();
  CMoniBefehle* FirmwareMonitor() const { return firmware_; }
  // Writes the window's text as it stands to a file; false when it failed.
  bool SaveText(const std::string& path) const;

  // [Settings] and [Font]; the frame calls it before the window goes.
  void StoreSettings(const std::string& windowPos);

  // The commands of the terminal window's menu (TerminalCommands.h) and
  // whether each is enabled and checked now.
  void RunCommand(std::uint32_t id);
  void UpdateCommand(std::uint32_t id, platform::ui::CommandUi& ui) const;
  bool Recording() const { return log_.is_open(); }
  // File dialogs: (save, filter, proposed name) -> the chosen path or "".
  using FileChooser = std::function<QString(bool, const QString&, const QString&)>;
  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  // The status bar's caret pane for the caret where it stands now.
  std::string CaretPane() const;

  // ScriptUi.
  void ShowMessage(const std::string& text, const std::string& caption) override;
  void CloseMainWindow() override;
  void SetBusy(bool busy) override { busy_ = busy; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  platform::msg::LResult onMessage(platform::msg::UINT message, platform::msg::WParam w,
                                   platform::msg::LParam l);
  void onSerialData(platform::msg::WParam w, platform::msg::LParam l);
  void onLineError();
  void onCompletion(platform::msg::UINT message, int code);
  void onFetched(int code);
  void clearBusy();
  void showText(int id, const char* caption);
  void startFailed(int code, bool binary);
  QString choose(bool save, const QString& filter, const QString& proposed) const;
  void connectPort();
  void portNotOpened(int code);
  void startMonitor();
  void sendSRecords();
  void getSRecords();
  void sendBinary();
  void convert();
  void chooseFont();
  void chooseTabs();
  void record();
  void comSettings();
  void scriptEditor();
  void firmwareMonitor();
  void panel();
  void saveDocument();
  QPrinter& printer();
  void print();
  void printPreview();
  void printSetup();
  bool transfersAllowed() const;
  void readSettings();
  void applyTabStops();

  CKvxTty& tty_;
  CKvxTtyKom& kom_;
  std::string settingsPath_;
  std::unique_ptr<platform::msg::MessageWindow> window_;
  std::unique_ptr<KomScriptEngine> engine_;
  std::unique_ptr<CopyDataScriptPackets> packets_;
  std::unique_ptr<TerminalScriptRunner> runner_;
  std::unique_ptr<platform::copydata::CopyDataEndpoint> endpoint_;

  std::string text_;
  std::string reply_;
  std::ofstream log_;
  FileChooser chooseFile_;
  TerminalFont font_;
  int tabStops_ = 16;
  int languageOffset_ = 0;
  bool localEcho_ = false;
  bool busy_ = false;
  bool keyboardBlocked_ = false;
  bool scriptMode_ = false;
  bool hidden_ = false;
  bool inReceive_ = false;
  bool panelOpen_ = false;
  std::unique_ptr<QPrinter> printer_;
  CMoniBefehle* firmware_ = nullptr;
};

}  // namespace kvxtty::ui
