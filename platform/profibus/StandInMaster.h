#pragma once
// The stand-in for a Profibus DP master board: it takes the command blocks
// strictly in a sound order and with sound contents, hands what is meant
// for the slave to a DpSlave, and queues a report for each; anything out of
// order or malformed gets a negative report. Reports wait in a mailbox; a
// thread of its own calls the registered routine whenever reports wait.
//
// Faults for tests, by line (Fault()):
//   indication A8|AF   an error indication is queued at once
//   indicatenext A8|AF the next command's report is that indication
//   refuse XX          the next command's report carries error byte XX
//   noreport [N]       the next (N) commands get no report at all
//   stoperror XX       the next stop report carries error byte XX
//   unknown            the next report has a code no caller knows (0x99)
//   delay MS           from now on the routine hears of reports MS later
//   hold               from now on reports are kept back (a slow board) ...
//   release [N]        ... until released, the oldest (N) first
//   clear              no fault of the master's or the slave's stays armed
// Any other line goes to the slave. Faults stay armed through InitDll and
// ResetDevice.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/profibus/DpConstants.h"
#include "platform/profibus/DpMaster.h"
#include "platform/profibus/DpSlave.h"

namespace platform::profibus {

class StandInMaster {
 public:
  using Block = std::vector<std::uint8_t>;

  explicit StandInMaster(DpSlave& slave);
  ~StandInMaster();
  StandInMaster(const StandInMaster&) = delete;
  StandInMaster& operator=(const StandInMaster&) = delete;

  std::uint8_t InitDll();
  std::uint8_t ResetDevice();
  std::uint8_t WatchMailbox(DpNotifyFn notify, void* context);
  std::uint8_t StopWatchThread();
  std::uint8_t WriteCommand(const std::uint8_t* block);
  std::uint8_t GetReport(std::uint8_t* block);
  std::uint8_t ReadInputData(std::uint8_t station, std::uint8_t* data, std::uint16_t length);
  std::uint8_t WriteOutputData(std::uint8_t station, const std::uint8_t* data, std::uint16_t length);
  std::uint8_t ReadDataTransferList(std::uint8_t* list);
  std::uint8_t ReadSystemDiagnostic(std::uint8_t* diagnostic);
  bool Fault(const std::string& line);

  std::uint8_t Mode() const;

 private:
  enum class NextReport { Normal, Refuse, Drop, Unknown, Indicate };

  Block Execute(const Block& command);
  Block BusParameters(const Block& command);
  Block SetMode(const Block& command);
  Block SlaveParameters(const Block& command);
  Block Service(const Block& command);
  Block StartSlave(const Block& command);
  Block StopSlave();
  Block DataUnit(const Block& command);
  Block ReadRequest(const Block& command);
  bool DataAllowed() const;
  void Queue(Block report);
  void Announce(Block report);
  void MailboxLoop();
  void JoinThread();
  void ResetState();

  DpSlave& x_slave;
  mutable std::mutex x_lock;  // everything below
  std::condition_variable x_changed;
  bool x_initialised = false;
  bool x_busParameters = false;
  bool x_slaveParameters = false;
  bool x_started = false;
  std::uint8_t x_mode = DpMode::kOffline;
  std::deque<Block> x_reports;
  std::uint64_t x_queued = 0;         // reports queued so far
  std::uint64_t x_announced = 0;      // of those, the ones the routine was called for
  std::vector<std::uint8_t> x_input;  // the slave's last parameter answer
  std::uint8_t x_transferList[kTransferListBytes] = {};
  NextReport x_next = NextReport::Normal;
  std::uint8_t x_refusal = 0;
  int x_drops = 0;
  int x_delayMs = 0;
  bool x_holding = false;
  std::deque<Block> x_held;  // reports kept back while holding
  std::optional<std::uint8_t> x_stopError;

  DpNotifyFn x_notify = nullptr;
  void* x_context = nullptr;
  bool x_watching = false;
  std::thread x_thread;
};

}  // namespace platform::profibus
