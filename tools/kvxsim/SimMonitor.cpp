/*
 * Runs the monitor as a state machine fed one character at a time: receive() hands each character
 * to the handler of the current mode, and the handlers append answer chunks to out and choose the
 * next mode. A finished command line goes to execute(), which can open record loading, the erase
 * question or the binary transfer; their data ends up in ram_ or flash_. enter() has to come
 * first, because characters are dropped while the mode is Off. Bad records, bad blocks and end
 * markers lead back to Command.
 */
#include "tools/kvxsim/SimMonitor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tools/kvxsim/SRecordText.h"

namespace tools::kvxsim {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kEsc = 0x1B;
constexpr std::uint32_t kRamStart = 0x200000;
constexpr std::uint32_t kLoaderAddress = 0x210000;
constexpr std::uint32_t kFlashFirst = 0x10000;
constexpr std::uint32_t kFlashLast = 0x1FFFFF;
constexpr std::uint32_t kEraseUnit = 0x10000;
constexpr std::size_t kHeaderBytes = 18;
constexpr std::uint32_t kMaxBlockBytes = 0x10000;
constexpr std::size_t kMaxLineChars = 256;
constexpr std::size_t kDumpRecordBytes = 16;

// Works from the lowest bit up with a start value of 0, so empty input gives 0. With the constant
// 0xA001 the single byte 0x01 gives 0xC0C1.
std::uint16_t reflectedCrc(std::string_view bytes, std::uint16_t constant) {
  std::uint16_t crc = 0;
  for (char ch : bytes) {
    crc = static_cast<std::uint16_t>(crc ^ static_cast<std::uint8_t>(ch));
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<std::uint16_t>((crc & 1) ? (crc >> 1) ^ constant : crc >> 1);
  }
  return crc;
}

std::uint32_t getBe32(std::string_view s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(s[at + i]);
  return v;
}

bool hexValue(std::string_view s, std::uint32_t& v) {
  // Eight hex digits are the most that fit 32 bits. A text such as "12G" is refused by the end
  // check below, but v has been overwritten by then.
  if (s.empty() || s.size() > 8) return false;
  char* end = nullptr;
  const std::string text(s);
  v = static_cast<std::uint32_t>(std::strtoul(text.c_str(), &end, 16));
  return *end == '\0';
}

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::size_t start = line.find_first_not_of(' ', pos);
    if (start == std::string::npos) break;
    const std::size_t end = line.find(' ', start);
    out.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    pos = end == std::string::npos ? line.size() : end;
  }
  return out;
}

// An S-record of the monitor's own reading: type, address, data; false when
// a digit or the checksum is wrong.
struct Record {
  char type = 0;
  std::uint32_t address = 0;
  std::string data;
};

bool parseRecord(const std::string& text, Record& r) {
  if (text.size() < 4 || text[0] != 'S') return false;
  r.type = text[1];
  // Only types 1 to 3 are stored by takeRecord(), so the two-byte default for the others affects
  // nothing but the minimum length.
  const std::size_t addressBytes = r.type == '1' ? 2 : r.type == '2' ? 3 : r.type == '3' ? 4 : 2;
  std::string bytes;
  for (std::size_t i = 2; i + 1 < text.size(); i += 2) {
    std::uint32_t v = 0;
    if (!hexValue(text.substr(i, 2), v)) return false;
    bytes.push_back(static_cast<char>(v));
  }
  // The count byte covers address, data and checksum but not itself. "S804000000FB" decodes to 5
  // bytes and its count is 4.
  if (bytes.empty() || static_cast<std::uint8_t>(bytes[0]) + 1u != bytes.size()) return false;
  if (bytes.size() < addressBytes + 2) return false;
  unsigned sum = 0;
  for (char b : bytes) sum += static_cast<std::uint8_t>(b);
  // The checksum is the ones' complement of the other bytes' sum, so adding it in must end in
  // 0xFF: 04 + 00 + 00 + 00 + FB = FF.
  if ((sum & 0xFF) != 0xFF) return false;
  for (std::size_t i = 0; i < addressBytes; ++i)
    r.address = (r.address << 8) | static_cast<std::uint8_t>(bytes[1 + i]);
  r.data = bytes.substr(1 + addressBytes, bytes.size() - addressBytes - 2);
  return true;
}

std::size_t recordDigitsNeeded(const std::string& record) {
  std::uint32_t count = 0;
  // Zero means the length is not known yet, and the caller keeps collecting.
  if (record.size() < 4 || !hexValue(record.substr(2, 2), count)) return 0;
  // Two characters of type, two of count, then two per counted byte: a count of 04 gives 12, the
  // length of "S804000000FB".
  return 4 + 2 * count;
}

}  // namespace

std::uint32_t simChecksum32(std::string_view bytes) {
  return (static_cast<std::uint32_t>(reflectedCrc(bytes, 0xA001)) << 16) | reflectedCrc(bytes, 0x1021);
}

void SimMonitor::enter(std::vector<std::string>& out) {
  mode_ = Mode::Command;
  line_.clear();
  out.push_back("\r\nKVX-Monitor\r\n->");
}

// Memory contents, version, fault and command log survive. header_ and block_ need no clearing
// here, since "lb" and "go" empty the first and takeHeader() the second before use.
void SimMonitor::leave() {
  mode_ = Mode::Off;
  line_.clear();
  record_.clear();
}

std::string SimMonitor::prompt() const { return fault_ == SimMonitorFault::NoPrompt ? "" : "->"; }

std::string SimMonitor::ackPair() const {
  // Version 4.17 becomes 417 and is acknowledged with two NUL bytes; 5.12 becomes 512 and gets the
  // characters "00". The NUL pair is built by count because a literal would end at its first NUL.
  const bool nulPair = major_ * 100 + minor_ <= 503;
  return nulPair ? std::string(2, '\0') : std::string("00");
}

SimMemory& SimMonitor::memoryAt(std::uint32_t address) { return address >= kRamStart ? ram_ : flash_; }

void SimMonitor::receive(char c, std::vector<std::string>& out) {
  // Returns before any state changes, so commands sent under this fault do not reach commands()
  // either.
  if (fault_ == SimMonitorFault::NoEcho) return;
  if (swallowLineEnd_) {
    // Set when a record was closed by its count: its CR may still follow, and after an end record
    // that CR would run as an empty command and produce a second prompt. Only one character is
    // examined; the LF of a CR LF pair is ignored by the mode handlers.
    swallowLineEnd_ = false;
    if (c == kCr || c == kLf) return;
  }
  switch (mode_) {
    case Mode::Off:
      return;
    case Mode::Command:
      return onCommandChar(c, out);
    case Mode::Records:
      return onRecordChar(c, out);
    case Mode::EraseQuestion:
      return onEraseAnswer(c, out);
    case Mode::BinaryHeader:
    case Mode::BinaryData:
      return onBinary(c, out);
  }
}

void SimMonitor::onCommandChar(char c, std::vector<std::string>& out) {
  // LF does nothing, so CR and CR LF both end a line exactly once. The CR is not echoed here, as
  // execute() starts each answer with CR LF.
  if (c == kLf) return;
  if (c != kCr) {
    out.emplace_back(1, c);
    // Characters beyond the limit are still echoed but no longer stored.
    if (line_.size() < kMaxLineChars) line_ += c;
    return;
  }
  const std::string line = line_;
  line_.clear();
  commands_.push_back(line);
  execute(line, out);
}

void SimMonitor::execute(const std::string& line, std::vector<std::string>& out) {
  const std::vector<std::string> w = words(line);
  const std::string word = w.empty() ? "" : w[0];
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  // Also fills a and b, which the range commands below rely on. Equal ends are allowed; a reversed
  // range falls through to the unknown-command answer.
  const bool range = w.size() >= 3 && hexValue(w[1], a) && hexValue(w[2], b) && a <= b;
  if (word == "lo" && w.size() == 1) {
    out.push_back("\r\n");
    // The target has to be set before Records mode begins, because takeRecord() writes through it
    // without a null check.
    recordTarget_ = &ram_;
    mode_ = Mode::Records;
  } else if (word == "lf" && range) {
    eraseFrom_ = a;
    eraseTo_ = b;
    char text[96];
    std::snprintf(text, sizeof text, "\r\nErase flash %x-%x ('W'/ESC) ? ", a, b);
    out.push_back(text);
    mode_ = Mode::EraseQuestion;
  } else if (word == "du" && range) {
    out.push_back("\r\n" + dump(a, b) + prompt());
  } else if (word == "lb" && w.size() == 2 && hexValue(w[1], a) && major_ >= 5) {
    out.push_back("\r\n" + ackPair());
    mode_ = Mode::BinaryHeader;
    header_.clear();
  } else if (word == "go" && w.size() == 2 && hexValue(w[1], a) && a == kLoaderAddress &&
             ram_.written(kLoaderAddress)) {
    out.push_back("\r\n" + ackPair());
    mode_ = Mode::BinaryHeader;
    header_.clear();
  } else if (word == "go") {
    out.push_back("\r\n");  // the started program answers no more
  } else if (word == "rs" && w.size() == 1) {
    out.push_back("\r\n");
    leave();
  } else {
    out.push_back("\r\n" + answerOf(word, w) + prompt());
  }
}

std::string SimMonitor::answerOf(const std::string& word, const std::vector<std::string>& w) {
  if (word.empty()) return "";
  if (word == "vk")
    return "KVX-Monitor, Version " + std::to_string(major_) + "." + std::to_string(minor_) + "\r\n";
  if (word == "fc" && w.size() == 3 && w[1] == "a" && w[2] == "10000") {
    flash_.erase(kFlashFirst, kFlashLast);
    return "Flash erased\r\n";
  }
  if (word == "sb" && w.size() == 2) {
    baud_ = static_cast<std::uint32_t>(std::strtoul(w[1].c_str(), nullptr, 10));
    return "";
  }
  if (word == "nb" || word == "bc" || word == "bf") return word == "nb" ? "" : "Speichertest beendet\r\n";
  if (word == "bv") return "Keine Unterschiede\r\n";
  if (word == "pr") {
    // With an empty flash range() leaves these presets alone, so the checksum covers one 0xFF byte
    // at 0x10000. If the highest written byte is 0x10FFF, it covers 0x1000 bytes, gaps included as
    // 0xFF.
    std::uint32_t lo = kFlashFirst;
    std::uint32_t hi = kFlashFirst;
    flash_.range(lo, hi);
    const std::uint32_t sum =
        simChecksum32(flash_.read(kFlashFirst, hi >= kFlashFirst ? hi - kFlashFirst + 1 : 0));
    char text[64];
    std::snprintf(text, sizeof text, "CRC 1 = %04X CRC 2 = %04X\r\n", sum >> 16, sum & 0xFFFF);
    return text;
  }
  return "Unknown command\r\n";
}

void SimMonitor::onEraseAnswer(char c, std::vector<std::string>& out) {
  if (c == kEsc) {
    out.push_back("\r\n" + prompt());
    mode_ = Mode::Command;
    return;
  }
  // Any other character is ignored and the question stays open.
  if (c != 'W') return;
  flash_.erase(eraseFrom_, eraseTo_);
  const std::uint32_t pieces = (eraseTo_ - eraseFrom_ + kEraseUnit - 1) / kEraseUnit;
  std::string answer;
  for (std::uint32_t i = 0; i < pieces; ++i) {
    if (i > 0) answer += "\n\r";
    // The fault alters only the text for the first piece: the range is already erased, and record
    // loading opens as usual.
    const bool fails = fault_ == SimMonitorFault::EraseFails && i == 0;
    answer += fails ? "Sektor " + std::to_string(i) + " Fehler" : "Sektor " + std::to_string(i) + " OK!";
  }
  out.push_back(answer);
  recordTarget_ = &flash_;
  mode_ = Mode::Records;
}

// A record ends at its CR, or once its count is satisfied (records sent as
// text may carry no line end at all).
void SimMonitor::onRecordChar(char c, std::vector<std::string>& out) {
  // Line ends and stray characters between records are skipped here, so the handler below never
  // sees an empty record.
  if (record_.empty() && c != 'S') return;
  if (c == kCr || c == kLf) {
    takeRecord(out);
    return;
  }
  if (record_.size() < kMaxLineChars) record_ += c;
  const std::size_t needed = recordDigitsNeeded(record_);
  // Counts up to 0x7E can be met within the 256 characters kept (4 + 2 * 126). A record with a
  // larger count waits for its line end and is then refused by parseRecord(), as its length cannot
  // match.
  if (needed != 0 && record_.size() >= needed) {
    takeRecord(out);
    swallowLineEnd_ = true;
  }
}

void SimMonitor::takeRecord(std::vector<std::string>& out) {
  Record r;
  const bool ok = parseRecord(record_, r);
  record_.clear();
  // Types 0, 5 and 6 pass and are acknowledged with "." but store nothing; 7 to 9 end the load.
  if (!ok || r.type < '0' || r.type > '9' || r.type == '4') {
    out.push_back("\r\nChecksum error\r\n" + prompt());
    mode_ = Mode::Command;
    return;
  }
  if (r.type >= '1' && r.type <= '3') recordTarget_->write(r.address, r.data);
  if (r.type >= '7') {
    out.push_back(".\r\n" + prompt());
    mode_ = Mode::Command;
    return;
  }
  out.push_back(".");
}

void SimMonitor::onBinary(char c, std::vector<std::string>& out) {
  if (mode_ == Mode::BinaryHeader) {
    header_ += c;
    if (header_.size() == kHeaderBytes) takeHeader(out);
    return;
  }
  block_ += c;
  // The length is at least 1 here, as takeHeader() ends the transfer on a zero length.
  if (block_.size() == blockLength_) takeBlock(out);
}

void SimMonitor::takeHeader(std::vector<std::string>& out) {
  const bool marker = header_[0] == 0 && header_[1] == 1;
  // Layout: marker in bytes 0-1, address in 2-5, length in 6-9, checksum of the coming data in
  // 10-13, and in 14-17 the checksum over the first 14 bytes.
  const bool sum = simChecksum32(std::string_view(header_).substr(0, 14)) == getBe32(header_, 14);
  blockAddress_ = getBe32(header_, 2);
  blockLength_ = getBe32(header_, 6);
  blockChecksum_ = getBe32(header_, 10);
  header_.clear();
  // The length limit bounds how far block_ can grow. RefuseHeader resets itself after one refusal,
  // so a repeated transfer succeeds.
  if (!marker || !sum || blockLength_ > kMaxBlockBytes || fault_ == SimMonitorFault::RefuseHeader) {
    if (fault_ == SimMonitorFault::RefuseHeader) fault_ = SimMonitorFault::None;
    out.push_back("EE\r\n" + prompt());
    mode_ = Mode::Command;
    return;
  }
  // A zero-length block is the regular end of the transfer: it is acknowledged and followed by the
  // prompt.
  if (blockLength_ == 0) {
    out.push_back(ackPair() + "\r\n" + prompt());
    mode_ = Mode::Command;
    return;
  }
  block_.clear();
  out.push_back(ackPair());
  mode_ = Mode::BinaryData;
}

void SimMonitor::takeBlock(std::vector<std::string>& out) {
  // A bad block is dropped before anything is written; blocks accepted earlier stay in memory.
  if (simChecksum32(block_) != blockChecksum_) {
    out.push_back("EE\r\n" + prompt());
    mode_ = Mode::Command;
    return;
  }
  // The start address alone picks RAM or flash for the whole block.
  memoryAt(blockAddress_).write(blockAddress_, block_);
  block_.clear();
  out.push_back(ackPair());
  mode_ = Mode::BinaryHeader;
}

std::string SimMonitor::dump(std::uint32_t from, std::uint32_t to) const {
  const SimMemory& memory = from >= kRamStart ? ram_ : flash_;
  std::string text;
  // The 64-bit counter lets the loop end when to is 0xFFFFFFFF, where a 32-bit one would wrap to
  // 0. Dumping 10000 to 10013 gives one record of 16 bytes and one of 4.
  for (std::uint64_t a = from; a <= to; a += kDumpRecordBytes) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kDumpRecordBytes, to - a + 1));
    text += s2Record(static_cast<std::uint32_t>(a), memory.read(static_cast<std::uint32_t>(a), n));
  }
  if (fault_ != SimMonitorFault::NoEndRecord) text += std::string(kS8EndRecord) + "\r\n";
  return text;
}

}  // namespace tools::kvxsim
