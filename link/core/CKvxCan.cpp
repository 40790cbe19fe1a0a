#include "link/core/CKvxCan.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "link/core/LinkConstants.h"
#include "link/core/TransportSession.h"
#include "platform/can/CanConstants.h"
#include "platform/fs/Fs.h"
#include "platform/msg/Messages.h"

namespace ctrllink {

using platform::msg::Hwnd;
namespace CanResult = platform::can::CanResult;
namespace CanStatus = platform::can::CanStatus;

namespace {
constexpr platform::msg::LParam kRecordsWaiting = 1;
constexpr platform::msg::LParam kStatusReport = 0;
constexpr std::uint32_t kFrameHeadBytes = 5;  // identifier and length
// Statuses that say the bus is still there: they never stop the thread. A
// full queue lost frames, but reading on is what empties it.
constexpr std::uint32_t kHarmlessStatus =
    CanStatus::kErrorWarning | CanStatus::kErrorPassive | CanStatus::kQueueOverflow;
constexpr std::uint32_t kStoppingStatus = CanStatus::kBusOff;
}  // namespace

CKvxCan::CKvxCan(platform::can::CanDriver::BackendFactory backend) : x_driver(std::move(backend)) {}

CKvxCan::~CKvxCan() { Close(); }

void CKvxCan::ApplyConnection(const LinkConnection& connection) {
  x_settingText = connection.settings[6];
  const std::string library = platform::fs::fromStored(connection.libraryPath);
  const auto slash = library.rfind('/');
  x_iniPath = (slash == std::string::npos ? std::string() : library.substr(0, slash + 1)) + "can.ini";
}

int CKvxCan::Open(Hwnd receiveWindow, Hwnd writeWindow) {
  if (x_open) return 1;
  if (const int r = platform::can::ReadCanIni(x_iniPath, x_settingText, x_settings); r != 0) return r;
  if (const int r = x_driver.CAN_Init(x_settings); r != 0) return r;
  {
    const std::lock_guard lock(x_notifyLock);
    x_receiveWindow = receiveWindow;
    x_writeWindow = writeWindow;
  }
  {
    const std::lock_guard lock(x_dataLock);
    x_records.clear();
    x_status = 0;
  }
  x_session = NextTransportSession();
  x_consecutiveErrors = 0;
  x_keptId = kKeepEveryFrame;
  x_open = true;
  x_running = true;
  x_thread = std::thread([this] { ReceiveLoop(); });
  return 0;
}

int CKvxCan::Close() {
  if (!x_open) return 1;
  x_running = false;
  x_taken.notify_all();
  if (x_thread.joinable()) x_thread.join();
  x_session = 0;
  x_open = false;
  const int closed = x_driver.CAN_Close();
  return closed == CanResult::kOk ? 1 : 0;
}

void CKvxCan::SetAnswerNode(std::uint8_t node) { x_keptId = node == 0 ? 0 : kCanAnswerBaseId + node; }

Hwnd CKvxCan::SetNotifyWindow(Hwnd window, int which) {
  const std::lock_guard lock(x_notifyLock);
  Hwnd& slot = which == 0 ? x_receiveWindow : x_writeWindow;
  const Hwnd previous = slot;
  slot = window;
  return previous;
}

platform::msg::UINT CKvxCan::GetDataMessage() const { return WM_CAN_DATA; }
platform::msg::UINT CKvxCan::GetWriteMessage() const { return WM_CAN_WRITTEN; }
std::uint32_t CKvxCan::GetReceiveCapacity() const { return kCanReceiveCapacity; }
std::uint32_t CKvxCan::GetSendCapacity() const { return kCanSendCapacity; }
std::uint32_t CKvxCan::GetReceiveUnit() const { return kCanRecordBytes; }
std::uint32_t CKvxCan::GetFirstRequestAttempts() const { return kCanFirstRequestAttempts; }
int CKvxCan::GetConnectText() const { return LinkText::kCanConnect; }
int CKvxCan::GetDisconnectText() const { return LinkText::kCanDisconnect; }

int CKvxCan::Write(const std::uint8_t* data, std::uint32_t length) {
  const std::lock_guard lock(x_writeLock);
  if (!x_open) return kCanWriteNotOpen;
  std::uint32_t at = 0;
  while (at < length) {
    if (length - at < kFrameHeadBytes) return kCanWriteBadFrame;
    platform::can::CanMsg msg;
    std::memcpy(&msg.id, data + at, sizeof msg.id);
    msg.length = data[at + 4];
    at += kFrameHeadBytes;
    if (msg.length > platform::can::kMaxDataBytes || length - at < msg.length) return kCanWriteBadFrame;
    std::memcpy(msg.data.data(), data + at, msg.length);
    at += msg.length;
    if (x_driver.CAN_Write(msg) != CanResult::kOk) return kCanWriteBadFrame;
  }
  return 0;
}

bool CKvxCan::TakeReceived(platform::msg::WParam session, std::vector<std::uint8_t>& out) {
  if (session == 0 || session != x_session.load()) return false;
  {
    const std::lock_guard lock(x_dataLock);
    out.insert(out.end(), x_records.begin(), x_records.end());
    x_records.clear();
  }
  x_taken.notify_all();
  return true;
}

std::uint32_t CKvxCan::TakeStatus(platform::msg::WParam session) {
  if (session == 0 || session != x_session.load()) return 0;
  const std::lock_guard lock(x_dataLock);
  const std::uint32_t bits = x_status;
  x_status = 0;
  return bits;
}

// --- receive thread ------------------------------------------------------------

void CKvxCan::ReceiveLoop() {
  while (x_running) {
    if (!ReadBatch()) x_running = false;
  }
}

// One wake: waits up to the poll interval for the first message, then takes
// what else is there while the records have room. False when the thread
// must stop.
bool CKvxCan::ReadBatch() {
  {
    // While the link has not taken the records, there is no room to read into.
    std::unique_lock lock(x_dataLock);
    const auto roomy = [this] { return HasRoomLocked() || !x_running; };
    if (!x_taken.wait_for(lock, std::chrono::milliseconds(kCanPollIntervalMs), roomy)) return true;
  }
  platform::can::CanMsg msg;
  int result = x_driver.CAN_Read(msg, kCanPollIntervalMs);
  bool read = false, stored = false;
  while (result == CanResult::kOk && x_running) {
    read = read || msg.type == platform::can::kMessageStandard;
    if (msg.type == platform::can::kMessageStandard && Wanted(msg) && StoreFrame(msg)) stored = true;
    const std::lock_guard lock(x_dataLock);
    if (!HasRoomLocked()) break;  // the rest waits in the driver's queue
    result = x_driver.CAN_Read(msg, 0);
  }
  if (read) x_consecutiveErrors = 0;  // the bus works, whoever talks on it
  if (result != CanResult::kOk && result != CanResult::kReceiveEmpty) return OnStatus(result);
  if (stored) Post(kRecordsWaiting);
  return true;
}

bool CKvxCan::Wanted(const platform::can::CanMsg& msg) const {
  const std::uint32_t kept = x_keptId;
  return kept == kKeepEveryFrame || msg.id == kept;
}

bool CKvxCan::HasRoomLocked() const { return x_records.size() + kCanRecordBytes <= kCanReceiveCapacity; }

bool CKvxCan::StoreFrame(const platform::can::CanMsg& msg) {
  std::uint8_t record[kCanRecordBytes] = {};
  std::memcpy(record, &msg.id, sizeof msg.id);
  record[4] = msg.length;
  std::memcpy(record + 5, msg.data.data(), std::min<std::size_t>(msg.length, platform::can::kMaxDataBytes));
  const std::lock_guard lock(x_dataLock);
  if (!HasRoomLocked()) return false;
  x_records.insert(x_records.end(), record, record + kCanRecordBytes);
  return true;
}

// A status report goes to the link at once (with any records of this wake).
// False when it stops the thread.
bool CKvxCan::OnStatus(std::uint32_t bits) {
  {
    const std::lock_guard lock(x_dataLock);
    x_status |= bits;
  }
  if ((bits & ~kHarmlessStatus) != 0) ++x_consecutiveErrors;
  const bool goOn = (bits & kStoppingStatus) == 0 && x_consecutiveErrors <= kCanErrorLimit;
  // Stopped before the link hears of it, so that the link never sees a
  // transport still receiving after a report that ended it.
  if (!goOn) x_running = false;
  Post(kStatusReport);
  return goOn;
}

void CKvxCan::Post(platform::msg::LParam kind) {
  const std::lock_guard lock(x_notifyLock);
  if (x_receiveWindow == Hwnd::Null) return;
  platform::msg::PostMessage(x_receiveWindow, WM_CAN_DATA, x_session.load(), kind);
}

}  // namespace ctrllink
