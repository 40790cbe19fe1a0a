#pragma once
// The CAN transport (connection types 2 and 3): the adapter through the
// platform's four CAN driver calls, with "can.ini" from the folder of the
// connection's interface library. A receive thread reads what the adapter
// received, at the most every poll interval, and stores each standard frame
// as a 13-byte frame record; per wake it posts at most one WM_CAN_DATA:
// lParam 1 when records wait, 0 when the adapter reported a status (taken
// with TakeStatus). Once the link named the node whose answers it waits for,
// frames of every other identifier are dropped as they are read, so that
// other nodes' traffic cannot fill the records while the link's thread is
// busy. It stops on bus off (0x10) and after more than kCanErrorLimit error
// reports in a row; error warning (0x04), error passive (0x08) and the
// layer's queue overflow (0x40: frames were lost, reported, and reading goes
// on) never stop it.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/core/CTransport.h"
#include "link/core/LinkConnection.h"
#include "platform/can/CanDriver.h"

namespace ctrllink {

class CKvxCan : public CTransport {
 public:
  // `backend`: the device beneath the driver calls (tests); default QCanBus.
  explicit CKvxCan(platform::can::CanDriver::BackendFactory backend = {});
  ~CKvxCan() override;

  // The CAN setting text (setting 7) and the interface library's folder.
  void ApplyConnection(const LinkConnection& connection);
  const std::string& IniPath() const { return x_iniPath; }

  // 0, 1 already open, 2 no driver (plugin), 96 the device did not connect,
  // 99 "can.ini" missing or invalid.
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
  void SetAnswerNode(std::uint8_t node) override;
  // A stream of frames {identifier (4), length (1), data}: 0, -1 not open,
  // -2 a frame longer than 8 or cut short, or the driver refused it (the
  // frames before it went out).
  int Write(const std::uint8_t* data, std::uint32_t length) override;
  bool TakeReceived(platform::msg::WParam session, std::vector<std::uint8_t>& out) override;
  // The status bits reported since the last take; 0 for an earlier session.
  std::uint32_t TakeStatus(platform::msg::WParam session) override;

  bool IsOpen() const { return x_open; }
  // False once the receive thread stopped (bus off, overflow, errors).
  bool IsReceiving() const { return x_running; }
  const platform::can::CanSettings& Settings() const { return x_settings; }

 private:
  void ReceiveLoop();
  bool ReadBatch();
  bool Wanted(const platform::can::CanMsg& msg) const;
  bool HasRoomLocked() const;
  bool StoreFrame(const platform::can::CanMsg& msg);
  bool OnStatus(std::uint32_t bits);
  void Post(platform::msg::LParam kind);

  platform::can::CanDriver x_driver;
  platform::can::CanSettings x_settings;
  std::string x_iniPath;
  std::string x_settingText;
  bool x_open = false;
  std::atomic<bool> x_running{false};
  std::thread x_thread;
  std::atomic<platform::msg::WParam> x_session{0};
  // The identifier whose frames are kept: kKeepEveryFrame until the link
  // names a node, 0 (none) while it waits for no answer.
  static constexpr std::uint32_t kKeepEveryFrame = 0xFFFFFFFF;
  std::atomic<std::uint32_t> x_keptId{kKeepEveryFrame};
  int x_consecutiveErrors = 0;  // receive thread only

  std::mutex x_dataLock;  // the records and the status bits
  std::condition_variable x_taken;
  std::vector<std::uint8_t> x_records;
  std::uint32_t x_status = 0;
  std::mutex x_notifyLock;  // the two windows
  platform::msg::Hwnd x_receiveWindow = platform::msg::Hwnd::Null;
  platform::msg::Hwnd x_writeWindow = platform::msg::Hwnd::Null;
  std::mutex x_writeLock;
};

}  // namespace ctrllink
