// Packets between processes: delivery in order, the sender check, refused
// lengths, titled receivers and the private folder.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "platform/copydata/CopyData.h"
#include "platform/copydata/CopyDataEndpoint.h"
#include "platform/copydata/SocketIo.h"
#include "platform/testing/TempFolder.h"

namespace platform::copydata {
namespace {

// Points XDG_RUNTIME_DIR at the fixture's own folder before each test and gathers in packets_ what
// endpoints built with record_ hand over. Those endpoints live on the test thread and are served
// only while it handles events, so a Send that needs their answer has to run on another thread or
// in another process; on this thread it would block the loop it is waiting for.
class CopyDataTest : public ::testing::Test {
 protected:
  static constexpr int kToolLimitMs = 30000;

  static void SetUpTestSuite() {
    // QCoreApplication keeps references to argc and argv, so both must outlive this function. One
    // application serves all tests of the process.
    static int argc = 1;
    static char name[] = "copydata_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  void SetUp() override { ::setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1); }

  // Handles events until `done` or `limitMs` have passed.
  template <class F>
  static bool pumpUntil(F done, qint64 limitMs = 3000) {
    QElapsedTimer t;
    t.start();
    // The condition is asked before the clock, so one that already holds succeeds even with a
    // limit of 0.
    while (!done()) {
      if (t.elapsed() > limitMs) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
  }
  // Sends from another thread, as the receiver's thread must keep its loop.
  static SendResult sendAside(std::uint32_t handle, std::uint32_t dwData, std::string bytes) {
    // The lambda copies its arguments, so the sending thread shares no data with the caller. If
    // pumping stops at its own limit, get() below still waits until Send returns.
    auto result = std::async(std::launch::async, [=] { return Send(handle, dwData, bytes, 3000); });
    pumpUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return result.get();
  }
  // A process start on a busy machine can take seconds: the limits only
  // stop a test that would hang.
  int runSendTool(std::uint32_t handle, const char* text) {
    QProcess tool;
    // The tool reads both numbers as hex, so "3804864" arrives as 0x03804864.
    tool.start(COPYDATA_SEND_TOOL, {QString::number(handle, 16), "3804864", text});
    // -1 lies outside the tool's own exit codes 0 to 3, so a tool that never started or hung can't
    // pass for one of its results.
    if (!tool.waitForStarted(kToolLimitMs)) return -1;
    if (!pumpUntil([&] { return tool.state() == QProcess::NotRunning; }, kToolLimitMs)) return -1;
    return tool.exitCode();
  }

  suite::testing::TempFolder runtime_{"copydata"};
  std::vector<Packet> packets_;
  // The packet comes by reference and is copied, so the tests can look at it after the handler has
  // returned.
  CopyDataEndpoint::Handler record_ = [this](const Packet& p) { packets_.push_back(p); };
};

TEST_F(CopyDataTest, PacketsArriveWholeAndInOrderWithTheSendersProcess) {
  CopyDataEndpoint endpoint(record_);
  ASSERT_TRUE(endpoint.IsOpen());
  // 70000 does not fit in 16 bits: a length cut to that size would arrive as 4464.
  const std::string big(70000, 'S');
  EXPECT_EQ(sendAside(endpoint.Handle(), 0x01804864, big), SendResult::Delivered);
  EXPECT_EQ(sendAside(endpoint.Handle(), 0x03804864, "0"), SendResult::Delivered);
  // An empty text is still a packet: it must reach the handler and be answered like the others.
  EXPECT_EQ(sendAside(endpoint.Handle(), 0x03804864, ""), SendResult::Delivered);
  ASSERT_EQ(packets_.size(), 3u);
  EXPECT_EQ(packets_[0].dwData, 0x01804864u);
  EXPECT_EQ(packets_[0].bytes, big);
  EXPECT_EQ(packets_[1].bytes, "0");
  EXPECT_EQ(packets_[2].bytes, "");
  EXPECT_EQ(packets_[0].senderPid, ::getpid());
  // No endpoint has to answer here, so the call can run on the test thread without pumping.
  EXPECT_EQ(Send(endpoint.Handle() + 1, 0, "x"), SendResult::NoReceiver);
}

TEST_F(CopyDataTest, OnlyTheNamedProcessIsHeard) {
  CopyDataEndpoint endpoint(record_);
  ASSERT_TRUE(endpoint.IsOpen());
  endpoint.AcceptOnlyFrom(::getpid());
  // The tool gives 2 for a failed send and 1 for no receiver, so this also shows that the endpoint
  // was reached.
  EXPECT_EQ(runSendTool(endpoint.Handle(), "5"), 2) << "another process: dropped, its sender told";
  EXPECT_TRUE(packets_.empty());
  endpoint.AcceptOnlyFrom(0);
  EXPECT_EQ(runSendTool(endpoint.Handle(), "5"), 0);
  ASSERT_EQ(packets_.size(), 1u);
  // Shows that the pid is that of the sending process, which the first test can't tell apart as it
  // sends from its own.
  EXPECT_NE(packets_[0].senderPid, ::getpid());
}

TEST_F(CopyDataTest, OverlongPacketsAreRefusedWhole) {
  CopyDataEndpoint endpoint(record_);
  ASSERT_TRUE(endpoint.IsOpen());
  EXPECT_EQ(Send(endpoint.Handle(), 0, std::string(kMaxPacketBytes + 1, 'x')), SendResult::Failed);
  // A header that claims more than the limit: the connection is dropped
  // before anything is read into a buffer of that size.
  const int fd = ConnectTo(handlePath(endpoint.Handle()));
  ASSERT_GE(fd, 0);
  std::string header;
  AppendU32(header, 7);
  AppendU32(header, static_cast<std::uint32_t>(kMaxPacketBytes + 1));
  ASSERT_TRUE(WriteAll(fd, header));
  char answer = 0;
  // recv gives 0 once the other side has closed; while the connection is open and silent it gives
  // -1, and the loop goes on handling the endpoint's events.
  pumpUntil([&] { return ::recv(fd, &answer, 1, MSG_DONTWAIT) == 0; });
  ::close(fd);
  EXPECT_TRUE(packets_.empty());
}

TEST_F(CopyDataTest, TitledReceiversAreFoundAndHeldOnce) {
  EXPECT_FALSE(TitleExists("KvxDebugView"));
  EXPECT_EQ(SendToTitle("KvxDebugView", 1, "x"), SendResult::NoReceiver);
  {
    CopyDataEndpoint viewer("KvxDebugView", record_);
    ASSERT_TRUE(viewer.IsOpen());
    EXPECT_TRUE(TitleExists("KvxDebugView"));
    CopyDataEndpoint second("KvxDebugView", record_);
    EXPECT_FALSE(second.IsOpen()) << "a live receiver keeps its title";
    // Sent from another thread, as viewer needs this one to handle its events.
    auto sent = std::async(std::launch::async, [] { return SendToTitle("KvxDebugView", 2, "trace"); });
    // Pumping ends once the packet is recorded. get() then waits without handling events, so the
    // answer must already have been sent in that same pass.
    pumpUntil([&] { return !packets_.empty(); });
    EXPECT_EQ(sent.get(), SendResult::Delivered);
  }
  // viewer went out of scope with the block, and its title must go with it.
  EXPECT_FALSE(TitleExists("KvxDebugView"));
  EXPECT_EQ(titlePath(std::string(kMaxTitleChars + 1, 'a')), "");
}

TEST_F(CopyDataTest, ReceiverProcessNamesTheListenerOrNone) {
  EXPECT_EQ(ReceiverProcessOfTitle("KvxOwnerCheck"), 0);
  CopyDataEndpoint titled("KvxOwnerCheck", record_);
  CopyDataEndpoint byHandle(record_);
  ASSERT_TRUE(titled.IsOpen() && byHandle.IsOpen());
  EXPECT_EQ(ReceiverProcessOfTitle("KvxOwnerCheck"), ::getpid());
  EXPECT_EQ(ReceiverProcess(byHandle.Handle()), ::getpid());
  EXPECT_EQ(ReceiverProcess(byHandle.Handle() + 1), 0);
  QCoreApplication::processEvents();  // the endpoints see the probes end
  EXPECT_TRUE(packets_.empty());
}

// A sender keeps its connection for the next packet; when the receiver
// goes and another takes its title, the next packet reaches the new one,
// once.
TEST_F(CopyDataTest, PacketsInARowKeepTheirOrderAndFollowANewReceiver) {
  // Each call waits for its result before the next one starts, so the order of the calls is the
  // order the packets must arrive in.
  const auto sendToTitle = [this](std::string text) {
    auto result = std::async(std::launch::async, [=] { return SendToTitle("KvxKeptCheck", 1, text, 3000); });
    pumpUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return result.get();
  };
  {
    CopyDataEndpoint first("KvxKeptCheck", record_);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(sendToTitle(std::to_string(i)), SendResult::Delivered) << i;
    ASSERT_EQ(packets_.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(packets_[static_cast<std::size_t>(i)].bytes, std::to_string(i));
  }
  packets_.clear();
  // With first gone, a connection kept from the 20 sends must not make this packet count as
  // delivered.
  EXPECT_EQ(sendToTitle("nobody"), SendResult::NoReceiver);
  CopyDataEndpoint second("KvxKeptCheck", record_);
  EXPECT_EQ(sendToTitle("after"), SendResult::Delivered);
  EXPECT_EQ(sendToTitle("again"), SendResult::Delivered);
  // Exactly two: "nobody" was not held back for the new receiver, and "after" was not doubled when
  // the sender changed connections.
  ASSERT_EQ(packets_.size(), 2u);
  EXPECT_EQ(packets_[0].bytes, "after");
  EXPECT_EQ(packets_[1].bytes, "again");
}

// A receiver that takes a packet but never answers: the sender gives up
// after its time-out, and the next packet goes on a new connection, so the
// one that timed out is never sent a second time.
TEST_F(CopyDataTest, UnansweredPacketsFailInTimeAndAreNotSentAgain) {
  constexpr std::uint32_t kHandle = 0x5171e47;
  // The bare socket is bound where Send looks for this handle, so it stands in for an endpoint but
  // never answers.
  const std::string path = handlePath(kHandle);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // A connection completes as soon as it is queued here, before any accept, so both sends can
  // connect and write. The queue has room for the two of them.
  ASSERT_EQ(::listen(listener, 4), 0);
  // Takes the oldest waiting connection and reads what its sender wrote. Those bytes stay queued
  // even after the sender has given up, so this can run after both sends.
  const auto received = [listener] {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    char bytes[64];
    const ssize_t n = fd < 0 ? -1 : ::recv(fd, bytes, sizeof bytes, 0);
    if (fd >= 0) ::close(fd);
    return n < 0 ? std::string("nothing") : std::string(bytes, static_cast<std::size_t>(n));
  };
  QElapsedTimer waited;
  waited.start();
  EXPECT_EQ(Send(kHandle, 7, "first", 20), SendResult::Failed);
  EXPECT_GE(waited.elapsed(), 20);
  EXPECT_EQ(Send(kHandle, 7, "second", 20), SendResult::Failed);
  std::string first;
  // The expected header is the value 7 and then the length 5 of "first", four bytes each: 07 00 00
  // 00 05 00 00 00.
  AppendU32(first, 7);
  AppendU32(first, 5);
  EXPECT_EQ(received(), first + "first");
  // The second connection must hold "second" alone behind its 8 header bytes; a repeat of "first"
  // would show up here.
  EXPECT_EQ(received().substr(kPacketHeaderBytes), "second");
  ::close(listener);
  ::unlink(path.c_str());
}

TEST_F(CopyDataTest, FolderIsPrivateAndAForeignOneIsRefused) {
  const std::string folder = runtimeFolder();
  ASSERT_FALSE(folder.empty());
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  // The mask leaves out the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  EXPECT_EQ(runtimeFolder(), "") << "a folder others can enter is not used";
  // Without a usable folder there is no place for a socket, so the endpoint stays closed.
  CopyDataEndpoint endpoint(record_);
  EXPECT_FALSE(endpoint.IsOpen());
  ::chmod(folder.c_str(), 0700);
}

}  // namespace
}  // namespace platform::copydata
