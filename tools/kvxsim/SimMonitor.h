#pragma once
// The controller's firmware monitor: a line-oriented command interpreter
// that echoes every character (CR as CR LF) and ends each answer with the
// prompt "->". The switch telegram ENQ "@" STX "qzr" ETX + check moves the
// controller from its protocol into the monitor; a hang-up of the line or
// the command "rs" (reset) moves it back.
//
// Commands:
//   vk               version line "KVX-Monitor, Version <major>.<minor>"
//   lo               S-records into RAM, each answered by "."; an end record
//                    (S7, S8, S9) by ".\r\n->"; a bad record by an error and
//                    the prompt
//   lf <start> <end> asks ('W'/ESC); "W" erases the flash range, answers one
//                    "OK!" per 64 KB (joined by "\n\r"), then takes records
//                    into the flash as "lo" does
//   du <start> <end> S2 records of 16 bytes, "S804000000FB" and the prompt
//   fc a 10000       erases the flash from 0x10000 on
//   lb <address>     binary blocks (versions above 4.17): the acknowledge
//                    pair, then per block an 18-byte header and its data,
//                    each checked with the loader's checksum ("EE" when bad)
//   go 210000        the same behind the base loader that "lo" put into RAM
//                    (version 4.17); other "go" commands only echo
//   sb, nb, bc, bv, pr, and an empty line answer with their texts; anything
//   else "Unknown command".
// Bytes in, chunks out, no I/O.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kvxsim/SimMemory.h"

namespace tools::kvxsim {

// Where the controller keeps its bus table (in its byte order): the
// monitor's flash at this address holds the table the controller holds.
inline constexpr std::uint32_t kBusTableAddress = 0xA0000;

enum class SimMonitorFault {
  None,
  NoEcho,        // takes everything, echoes and answers nothing
  NoPrompt,      // answers commands without the prompt
  RefuseHeader,  // answers the next block header with "EE"
  EraseFails,    // one erase piece reports a failure instead of "OK!"
  NoEndRecord,   // "du" without its end record
};

class SimMonitor {
 public:
  bool active() const { return mode_ != Mode::Off; }
  // True for the text of the switch telegram.
  static bool isSwitchTelegram(std::string_view text) { return text == "qzr"; }
  void enter(std::vector<std::string>& out);
  void leave();
  void receive(char c, std::vector<std::string>& out);

  void setVersion(int major, int minor) {
    major_ = major;
    minor_ = minor;
  }
  void setFault(SimMonitorFault fault) { fault_ = fault; }

  SimMemory& ram() { return ram_; }
  SimMemory& flash() { return flash_; }
  // Command lines taken, in order.
  const std::vector<std::string>& commands() const { return commands_; }
  std::uint32_t lastBaud() const { return baud_; }

 private:
  enum class Mode { Off, Command, Records, EraseQuestion, BinaryHeader, BinaryData };

  void onCommandChar(char c, std::vector<std::string>& out);
  void execute(const std::string& line, std::vector<std::string>& out);
  std::string answerOf(const std::string& word, const std::vector<std::string>& args);
  void onRecordChar(char c, std::vector<std::string>& out);
  void takeRecord(std::vector<std::string>& out);
  void onEraseAnswer(char c, std::vector<std::string>& out);
  void onBinary(char c, std::vector<std::string>& out);
  void takeHeader(std::vector<std::string>& out);
  void takeBlock(std::vector<std::string>& out);
  std::string dump(std::uint32_t from, std::uint32_t to) const;
  std::string ackPair() const;
  std::string prompt() const;
  SimMemory& memoryAt(std::uint32_t address);

  Mode mode_ = Mode::Off;
  int major_ = 5;
  int minor_ = 12;
  SimMonitorFault fault_ = SimMonitorFault::None;
  std::string line_;
  std::string record_;
  bool swallowLineEnd_ = false;
  SimMemory* recordTarget_ = nullptr;
  std::uint32_t eraseFrom_ = 0;
  std::uint32_t eraseTo_ = 0;
  std::string header_;
  std::string block_;
  std::uint32_t blockAddress_ = 0;
  std::uint32_t blockLength_ = 0;
  std::uint32_t blockChecksum_ = 0;
  std::uint32_t baud_ = 0;
  SimMemory ram_;
  SimMemory flash_;
  std::vector<std::string> commands_;
};

// The loader's checksum: CRC-16/ARC in the upper half, the same reflected
// procedure with the constant 0x1021 in the lower (bit by bit here).
std::uint32_t simChecksum32(std::string_view bytes);

}  // namespace tools::kvxsim
