// The NC side's compiler client against the real compiler module: language
// by prefix, events as messages to the view, failures as CComException, and
// a release while a compile runs.

#include "compiler/core/CSyntaxTableBuilder.h"
#include "compiler/core/Messages.h"
#include "nc/core/NcCompilerClient.h"
#include "nc/core/NcCompilerConstants.h"
#include "platform/com/BStr.h"
#include "platform/msg/MessageWindow.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace nc {
namespace {

namespace com = platform::com;
namespace msg = platform::msg;

const std::string kDialect = std::string(SUITE_SOURCE_DIR) + "/compiler/tests/data/dialect/";

// QCoreApplication keeps references to argc and argv, so both must live as long as the object,
// hence the statics. The object is created on the first call, shared by the tests of this process
// and not deleted.
void ensureCoreApp() {
  static int argc = 1;
  static char name[] = "nc_compiler_client_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  (void)app;
}

// Messages to the view arrive only while this thread processes events, so waiting has to pump
// instead of sleep. The condition is tested before the time limit; one that already holds returns
// true without processing any event. False means the time ran out.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (!done()) {
    if (elapsed.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
  }
  return true;
}

class CompilerClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureCoreApp();
    platform::setProgramFolder(SUITE_PROG_DIR);
    suite::testing::copyTree(kDialect, dir.path());
    compiler::Messages messages;
    // Reads the copied def.txt, so the copy has to come first. The table is written into the
    // temporary folder and the test data stays as it is.
    compiler::CSyntaxTableBuilder(messages).Build(dir / "def.txt", dir / "DEF.PRO");
  }
  void TearDown() override { platform::setProgramFolder(""); }

  // Needs a created client. NcCompile returns while the compile is still running, so a caller has
  // to pump events before it looks at texts or the result.
  void startCompile() {
    client.compiler().Init();
    client.compiler().PutOptions("/defpro /o");
    client.compiler().AddModule(dir / "golden_module.ncp");
    client.compiler().NcCompile();
  }

  suite::testing::TempFolder dir{"nc-compiler-client"};
  std::vector<std::pair<int, std::string>> shown;
  // The callback writes into shown. Members are destroyed in reverse order, so shown, declared
  // before client, is still there while the client goes.
  NcCompilerClient::ShowMessage show = [this](int n, const std::string& t) { shown.emplace_back(n, t); };
  NcCompilerClient client;
  std::string texts;
  int results = 0;
  long result = -1;
  // A text message carries a char pointer in w, copied at once into texts; the result message
  // carries its number in l. Results are counted so that a second or an unwanted one shows up.
  msg::MessageWindow view{[this](msg::UINT m, msg::WParam w, msg::LParam l) -> msg::LResult {
    if (m == compilerclient::kTextMessage && w) texts += reinterpret_cast<const char*>(w);
    if (m == compilerclient::kResultMessage) {
      ++results;
      result = static_cast<long>(l);
    }
    return 0;
  }};
};

// Only d_ selects 7; an unknown prefix and an empty one fall back to 9, the same as e_.
TEST_F(CompilerClientTest, TheLanguageFollowsThePrefix) {
  for (const auto& [prefix, language] : {std::pair{"d_", 7}, {"e_", 9}, {"i_", 9}, {"", 9}})
    EXPECT_EQ(NcCompilerClient::languageForPrefix(prefix), language) << prefix;
}

TEST_F(CompilerClientTest, TextsAreSentAndTheResultPostedToTheView) {
  client.create("d_", show);
  ASSERT_TRUE(client.ready());
  EXPECT_TRUE(shown.empty());
  // Has to happen before the compile starts, because texts without a target are dropped.
  client.sink()->SetTarget(view.hwnd());
  startCompile();
  ASSERT_TRUE(pumpUntil([this] { return results > 0; }));
  EXPECT_EQ(result, 0);
  EXPECT_NE(texts.find("KVX - Compiler,  Version 5.10 / 09.07.2004"), std::string::npos);
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, the b
  // and e of the next word would become part of \xfc.
  EXPECT_EQ(client.sink()->resultText(),
            "Fehlerfrei \xfc"
            "bersetzt");
  client.release();
  EXPECT_FALSE(client.ready());
}

TEST_F(CompilerClientTest, WithoutATargetTextsAreDroppedAndTheResultIsKept) {
  client.create("e_", show);
  ASSERT_TRUE(client.ready());
  startCompile();
  // No window receives the result here, so the compiler's own status tells when the compile has
  // ended.
  ASSERT_TRUE(pumpUntil([this] { return client.compiler().GetStatus() == 0; }));
  // Delivers anything still queued, so that a message sent in spite of the missing target would be
  // seen by the checks below.
  QCoreApplication::processEvents();
  EXPECT_EQ(client.sink()->resultText(), "Compiled without errors");
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(results, 0);
}

TEST_F(CompilerClientTest, FailuresCarryTheObjectsTextOrTheirCode) {
  client.create("e_", show);
  ASSERT_TRUE(client.ready());
  try {
    // 8 is neither of the two languages the prefixes select. The object's own text reaches the
    // exception, along with the general exception code.
    client.compiler().PutLanguage(8);
    FAIL() << "no exception";
  } catch (const CComException& e) {
    EXPECT_EQ(e.message(), "The selected Language is not supported");
    EXPECT_EQ(e.result(), com::hr::kException);
  }
  // An object that leaves no error information: the code alone.
  const CComException plain(client.sink(), com::hr::kFail);
  EXPECT_EQ(plain.message(), "COM-Error: 0x80004005");
  // Seven characters and the terminating null fit. A shortened text still counts as success, so
  // the return value does not tell whether the text is complete.
  char buffer[8];
  ASSERT_TRUE(plain.GetErrorMessage(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "COM-Err");
}

TEST_F(CompilerClientTest, ReleasedDuringACompileNoEventReachesTheView) {
  client.create("e_", show);
  ASSERT_TRUE(client.ready());
  client.sink()->SetTarget(view.hwnd());
  // This thread runs no event loop yet: the compile waits in its first text.
  startCompile();
  EXPECT_EQ(client.compiler().GetStatus(), 1);
  client.release();  // unadvises, then waits while this thread's events run
  EXPECT_EQ(client.compiler().GetStatus(), 0);
  // A result still queued after the release would be delivered here and counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(results, 0);
  // At most the one text that was on its way when the sink was unadvised.
  EXPECT_EQ(texts.find("Module"), std::string::npos);
}

}  // namespace
}  // namespace nc
