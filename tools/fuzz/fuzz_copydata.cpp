// Packets from other programs of the suite: the input is written as it
// comes, in the pieces the separator line cuts it into, to a receiving
// window's socket (its first byte decides whether the receiver hears only
// another process, as a receiver that started a program does). Each packet
// that arrives is taken as the receivers take theirs: tarvos32 the result of
// a conversion, the link and tarvini the answers of the terminal program
// (a result text or S-records into the caller's buffer), kvxtty the
// S-records another program supplies.

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kvxtty/core/RecordSource.h"
#include "kvxtty/core/SRecord.h"
#include "link/core/CTerminalHandOver.h"
#include "platform/copydata/CopyDataEndpoint.h"
#include "platform/copydata/SocketIo.h"
#include "records/CSRecordCodec.h"
#include "project/model/CompanionPrograms.h"
#include "tarvini/core/FirmwareCheck.h"
#include "tools/fuzz/FuzzInput.h"
#include "tools/fuzz/FuzzTempDir.h"

namespace {

constexpr int kPumpRounds = 200;
constexpr std::size_t kBusTableBytes = 2996;

void takePacket(const platform::copydata::Packet& packet) {
  project::model::ConversionResultCode(packet.bytes);
  const std::string text = packet.bytes.substr(0, packet.bytes.find('\0'));
  tarvini::AnswerCode(text);
  ctrllink::CTerminalHandOver::ResultCode(text);
  std::vector<std::uint8_t> decoded(kBusTableBytes);
  std::size_t count = 0;
  CSRecordCodec().DecodeRecords(text, decoded.data(), count, decoded.size());
  kvxtty::RecordSource records;
  records.SetText(text);
  std::string record;
  std::uint8_t buffer[256];
  while (records.Next(record)) kvxtty::DecodeSRecord(record, buffer, sizeof buffer, count);
}

struct Receiver {
  std::unique_ptr<platform::copydata::CopyDataEndpoint> endpoint;
  int packets = 0;
  Receiver() {
    static int argc = 1;
    static char name[] = "fuzz_copydata";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    const auto run = fuzz::scratch().path() / "run";
    std::filesystem::create_directories(run);
    std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    endpoint =
        std::make_unique<platform::copydata::CopyDataEndpoint>([this](const platform::copydata::Packet& p) {
          ++packets;
          takePacket(p);
        });
    if (!endpoint->IsOpen()) std::abort();  // the harness tests nothing without its socket
  }
};

// Reads what the receiver answered; false once it closed the connection.
bool drain(int fd) {
  char answer[64];
  for (;;) {
    const ssize_t n = ::recv(fd, answer, sizeof answer, MSG_DONTWAIT);
    if (n > 0) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Receiver receiver;
  if (size == 0) return 0;
  receiver.endpoint->AcceptOnlyFrom(data[0] & 1 ? ::getpid() + 1 : 0);
  const int fd = platform::copydata::ConnectTo(platform::copydata::handlePath(receiver.endpoint->Handle()));
  if (fd < 0) std::abort();
  std::size_t present = 0;
  const std::vector<std::string> pieces = fuzz::splitFiles(data + 1, size - 1, 8, &present);
  bool open = true;
  for (std::size_t i = 0; i < present && open; ++i) {
    open = platform::copydata::WriteAll(fd, pieces[i]);
    QCoreApplication::processEvents();
    open = open && drain(fd);
  }
  ::shutdown(fd, SHUT_WR);
  for (int i = 0; i < kPumpRounds && open; ++i) {
    QCoreApplication::processEvents();
    open = drain(fd);
  }
  ::close(fd);
  QCoreApplication::processEvents();
  return 0;
}
