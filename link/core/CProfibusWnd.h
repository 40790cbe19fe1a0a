#pragma once
// The Profibus DP transport (connection type 4): the PC is the master of a
// DP bus through the master library named in the controller folder's
// "profi.ini", the controller its slave. Open brings the master up in the
// start-up dialog, Close takes it down in the shut-down dialog (both
// ProfibusSequence). Units of 243 bytes {address, station, length, 240
// data bytes} travel both ways:
//  - a master that is not class 1 gets each unit as a command block, and
//    the slave's answers come as reports through the library's watch
//    routine, on the library's thread;
//  - a class-1 master gets each unit as a parameter frame of 4 or 8 bytes
//    of output data, one answer outstanding at a time, and a 50 ms poll of
//    the data-transfer list fetches the answer from the input data (given
//    up after 100 polls). The poll runs on this transport's own timer: the
//    library's calls return at once, so it needs no thread of its own.
// Answers become units in the receive record and WM_PROFIBUS_DATA (lParam
// 1); error reports become WM_PROFIBUS_DATA with lParam 0 and their class
// taken with TakeStatus. More than kProfibusErrorLimit error reports in a
// row stop receiving.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/core/CTransport.h"
#include "link/core/LinkConnection.h"
#include "link/core/LinkUi.h"
#include "link/core/ProfiIni.h"
#include "link/core/ProfibusBlocks.h"
#include "link/core/ProfibusMasterLibrary.h"
#include "platform/msg/Clock.h"
#include "platform/msg/MessageWindow.h"

namespace ctrllink {

class ProfibusSequence;

class CProfibusWnd : public CTransport {
 public:
  // The interface library's text for a code and value (113 of the master's
  // refusals).
  using ErrorText = std::function<std::string(std::uint32_t code, std::uint32_t value)>;

  // `ui` shows the dialogs and messages; `clock` drives the timers (null:
  // the default clock). Both must outlive the transport.
  explicit CProfibusWnd(LinkUi& ui, platform::msg::Clock* clock = nullptr);
  ~CProfibusWnd() override;

  // The baud-rate text (setting 7) and the controller folder, which holds
  // the interface library of the connection and "profi.ini".
  void ApplyConnection(const LinkConnection& connection);
  void SetErrorText(ErrorText text) { x_errorText = std::move(text); }
  const std::string& IniPath() const { return x_iniPath; }

  // 0, 1 already open, 96 the start-up failed, 97 a master function is
  // missing, 98 the master library is not installed, 99 "profi.ini" missing
  // or invalid.
  int Open(platform::msg::Hwnd receiveWindow, platform::msg::Hwnd writeWindow) override;
  int Close() override;
  platform::msg::Hwnd SetNotifyWindow(platform::msg::Hwnd window, int which) override;
  int SetBaudRate(std::uint32_t) override { return 0; }
  platform::msg::UINT GetDataMessage() const override;
  platform::msg::UINT GetWriteMessage() const override;
  std::uint32_t GetReceiveCapacity() const override;
  std::uint32_t GetSendCapacity() const override;
  std::uint32_t GetReceiveUnit() const override;
  std::uint32_t GetFirstRequestAttempts() const override;
  int GetConnectText() const override;
  int GetDisconnectText() const override;
  int GetEndByteMode() const override { return 1; }
  // Whole units only: 0, -1 not open, -2 a stream that is not a whole
  // number of units (nothing sent), a unit the master cannot carry, a
  // class-1 unit while an answer is outstanding, or a master that refused
  // it (the units before it went out).
  int Write(const std::uint8_t* data, std::uint32_t length) override;
  bool TakeReceived(platform::msg::WParam session, std::vector<std::uint8_t>& out) override;
  // The class of the last error report (ProfibusDataError); 0 for none or
  // an earlier session.
  std::uint32_t TakeStatus(platform::msg::WParam session) override;
  // After Open gave 96: the start-up dialog's end message (text 10047 and
  // why), for the caller's one message box.
  std::string OpenFailureText(LinkUi&) const override { return x_failureText; }

  bool IsOpen() const { return x_open; }
  bool IsReceiving() const { return x_receiving; }
  // The master's operating mode after the start-up.
  std::uint8_t MasterMode() const { return x_masterMode; }
  const ProfiSettings& Settings() const { return x_settings; }

 private:
  enum class Phase { Closed, Dialog, Open };

  static void Notify(void* context);
  void FetchReports();
  void OnReport(const ProfibusBlock& report);
  void StoreAnswer(const std::uint8_t* data, std::size_t length);
  void OnErrorReport(std::uint32_t errorClass);
  void Post(platform::msg::LParam kind);
  int WriteUnit(const std::uint8_t* unit);
  int WriteParameterFrame(const std::uint8_t* unit);
  void OnPollTimer();
  int RunStartUp();
  void RunShutDown();
  std::string EndMessage(int endCode, std::uint32_t value, std::uint8_t service) const;
  std::string Format113(std::uint32_t value) const;

  LinkUi& x_ui;
  platform::msg::Clock* x_clock;
  ErrorText x_errorText;
  std::string x_failureText;
  std::string x_baudText;
  std::string x_iniPath;
  ProfiSettings x_settings;
  ProfibusMasterLibrary x_library;
  std::unique_ptr<platform::msg::MessageWindow> x_pollWindow;
  std::uint32_t x_pollTimerId = 0;

  bool x_open = false;
  std::atomic<Phase> x_phase{Phase::Closed};
  std::atomic<bool> x_receiving{false};
  std::atomic<platform::msg::WParam> x_session{0};
  std::uint8_t x_masterMode = 0;
  std::atomic<int> x_consecutiveErrors{0};  // the library's thread, or the poll

  std::mutex x_sequenceLock;  // the running dialog's sequence, for the watch routine
  ProfibusSequence* x_sequence = nullptr;

  std::mutex x_dataLock;  // the units and the error class
  std::vector<std::uint8_t> x_units;
  std::uint32_t x_errorClass = 0;
  std::mutex x_notifyLock;  // the two windows
  platform::msg::Hwnd x_receiveWindow = platform::msg::Hwnd::Null;
  platform::msg::Hwnd x_writeWindow = platform::msg::Hwnd::Null;
  std::mutex x_writeLock;  // writes and the class-1 answer
  bool x_outstanding = false;
  int x_polls = 0;
  // The address bytes of the last unit written (first byte high); they head
  // the answer units.
  std::atomic<std::uint16_t> x_address{0};
};

}  // namespace ctrllink
