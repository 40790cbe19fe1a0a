// The compiler's lines as trace packets: to a window found by its title,
// with the trace's data word; nothing without one.
#include "nc/core/NcTrace.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <future>

#include "nc/core/NcCompilerConstants.h"
#include "platform/copydata/CopyDataEndpoint.h"
#include "platform/testing/TempFolder.h"

namespace nc {
namespace {

TEST(CompileTrace, PacketsReachTheTitledWindowOnly) {
  static int argc = 1;
  static char name[] = "nc_trace_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  suite::testing::TempFolder runtime("nc-trace");
  ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);

  EXPECT_FALSE(SendCompileTrace("nobody listens"));

  std::vector<platform::copydata::Packet> got;
  platform::copydata::CopyDataEndpoint receiver(
      compile::kTraceTitle, [&got](const platform::copydata::Packet& p) { got.push_back(p); });
  ASSERT_TRUE(receiver.IsOpen());
  // Sent from another thread: the receiver's thread keeps its loop running.
  auto sent = std::async(std::launch::async, [] { return SendCompileTrace(compile::kTraceFinished); });
  QElapsedTimer t;
  t.start();
  while (sent.wait_for(std::chrono::seconds(0)) != std::future_status::ready && t.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_TRUE(sent.get());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].dwData, 0x03024864u);
  EXPECT_EQ(got[0].bytes, "****** Compiler finished") << "the text without a terminating zero";
}

}  // namespace
}  // namespace nc
