// The compiler module as a client reaches it: created by class id from the
// program folder, driven through ICompInf, its events on either interface.

#include "compiler/interface/OstrelInterfaces.h"
#include "compiler/tests/EngineTestSupport.h"
#include "platform/com/BStr.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ErrorInfo.h"
#include "platform/progdir/ProgramFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <thread>
#include <mutex>

namespace ostrel {
namespace {

namespace com = platform::com;
using com::ComPtr;
using com::Variant;

// A sink of either event interface that writes what it gets down.
class Sink final : public ICompInfEvents {
 public:
  explicit Sink(const Guid& iid) : iid_(iid) {}
  HRESULT QueryInterface(const Guid& iid, void** out) override {
    *out = nullptr;
    if (iid != com::kIidUnknown && iid != com::kIidDispatch && iid != iid_) return com::hr::kNoInterface;
    AddRef();
    *out = static_cast<ICompInfEvents*>(this);
    return com::hr::kOk;
  }
  std::uint32_t AddRef() override { return count_.add(); }
  std::uint32_t Release() override {
    const auto left = count_.drop();
    if (left == 0) delete this;
    return left;
  }
  HRESULT Invoke(com::DispId id, const Guid&, std::uint32_t lcid, std::uint16_t,
                 const std::vector<Variant>& args, Variant*) override {
    EXPECT_EQ(lcid, com::dispatch::kUserDefaultLcid);
    if (id == dispid::kSetCompilerResult)
      return SetCompilerResult(std::get<BStr>(args[1]), std::get<std::int32_t>(args[0]));
    return id == dispid::kNeuenTextEinfuegen ? NeuenTextEinfuegen(std::get<BStr>(args[0]))
                                             : NeuenTextNurAusgeben(std::get<BStr>(args[0]));
  }
  HRESULT NeuenTextEinfuegen(const BStr& text) override {
    std::lock_guard lock(lock_);
    inserted += com::toAnsi(text);
    return com::hr::kOk;
  }
  HRESULT NeuenTextNurAusgeben(const BStr&) override {
    if (onProgress) onProgress();
    return com::hr::kOk;
  }
  HRESULT SetCompilerResult(const BStr& msg, std::int32_t result) override {
    std::lock_guard lock(lock_);
    resultText = com::toAnsi(msg);
    resultCode = result;
    ++results;
    signal_.notify_all();
    return com::hr::kOk;
  }
  void waitForResult() {
    std::unique_lock lock(lock_);
    signal_.wait(lock, [this] { return results > 0; });
  }

  std::string inserted, resultText;
  long resultCode = -1;
  int results = 0;
  std::function<void()> onProgress;

 private:
  ~Sink() = default;
  Guid iid_;
  com::RefCount count_;
  std::mutex lock_;
  std::condition_variable signal_;
};

class CompInfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setProgramFolder(SUITE_PROG_DIR);
    com::registerServer(kServerModule);
    ASSERT_EQ(com::createInstance(kClsidCompInf, nullptr, kIidCompInf, compInf.out()), com::hr::kOk);
    advise(early.get(), kIidCompInfEvents);
    advise(late.get(), kIidCompInfEvents2);
  }
  void TearDown() override { platform::setProgramFolder(""); }

  void advise(Sink* sink, const Guid& iid) {
    auto container =
        com::queryInterface<com::IConnectionPointContainer>(compInf.get(), com::kIidConnectionPointContainer);
    com::ConnectionPoint* point = nullptr;
    ASSERT_EQ(container->FindConnectionPoint(iid, &point), com::hr::kOk);
    std::uint32_t cookie = 0;
    ASSERT_EQ(point->Advise(sink, &cookie), com::hr::kOk);
  }
  void compile(const std::string& options, const std::vector<std::string>& modules) {
    ASSERT_EQ(compInf->Init(), com::hr::kOk);
    ASSERT_EQ(compInf->put_Options(com::fromAnsi(options)), com::hr::kOk);
    for (const std::string& m : modules) ASSERT_EQ(compInf->AddModule(com::fromAnsi(dir / m)), com::hr::kOk);
    ASSERT_EQ(compInf->NcCompile(), com::hr::kOk);
  }
  // The error text of the last failed call.
  static std::string failure() {
    const auto info = com::takeErrorInfo();
    return info ? com::toAnsi(info->description) + " @" + com::toAnsi(info->source) : "(none)";
  }
  std::int32_t status() {
    std::int32_t s = -1;
    compInf->GetStatus(&s);
    return s;
  }

  compiler::test::TestMessageSource source;
  compiler::Messages messages_{&source};
  compiler::test::DialectCatalogue dir{messages_};
  ComPtr<ICompInf> compInf;
  ComPtr<Sink> early = ComPtr<Sink>::adopt(new Sink(kIidCompInfEvents));
  ComPtr<Sink> late = ComPtr<Sink>::adopt(new Sink(kIidCompInfEvents2));
};

TEST_F(CompInfTest, WithoutALanguageTextsAreTheirNumbers) {
  std::int32_t language = -1;
  compInf->get_Language(&language);
  // The language belongs to the process; ctest runs each case in its own.
  if (language != 0) GTEST_SKIP() << "a language was selected earlier in this process";
  compile("/defpro /o", {"golden_module.ncp"});
  early->waitForResult();
  EXPECT_EQ(early->resultText, "$<249>");
  EXPECT_EQ(early->resultCode, 0);
  BStr version;
  compInf->get_CompilerVersion(&version);
  EXPECT_EQ(version, u"KVX - Compiler,  Version 5.10 / 09.07.2004");
}

TEST_F(CompInfTest, TheOptionsPickTheEventInterface) {
  ASSERT_EQ(compInf->put_Language(kEnglish), com::hr::kOk);
  compile("/a/defpro /o", {"missing.ncp"});
  late->waitForResult();
  EXPECT_EQ(late->resultText, "ERROR (152): Module file not found");
  EXPECT_EQ(late->resultCode, 3);
  EXPECT_EQ(early->results, 0);
  EXPECT_EQ(compInf->StopCompile(), com::hr::kOk);  // waits for the thread's end

  compile("/e", {});
  early->waitForResult();
  EXPECT_EQ(early->resultText, "No module to compile");
  EXPECT_EQ(late->results, 1);
}

TEST_F(CompInfTest, LanguagesAreSevenAndNine) {
  ASSERT_EQ(compInf->put_Language(kEnglish), com::hr::kOk);
  ASSERT_EQ(compInf->put_Language(kEnglish), com::hr::kOk);
  EXPECT_EQ(compInf->put_Language(8), com::hr::kException);
  EXPECT_EQ(failure(), "The selected Language is not supported @Ostrel2.ICompInf.3");
  std::int32_t language = 0;
  compInf->get_Language(&language);
  EXPECT_EQ(language, kEnglish);
  ASSERT_EQ(compInf->put_Language(kGerman), com::hr::kOk);
  compile("/x", {"sample_program.ncp"});
  early->waitForResult();
  EXPECT_EQ(early->resultCode, 2);
  EXPECT_EQ(early->resultText, "Ung\xfcltige Optionen");  // Windows-1252
}

TEST_F(CompInfTest, BusyCallsAreRefusedAndTheEventKindStays) {
  ASSERT_EQ(compInf->put_Language(kEnglish), com::hr::kOk);
  std::latch compiling(1), checked(1);
  early->onProgress = [&] {
    compiling.count_down();
    checked.wait();
  };
  compile("/defpro /o", {"golden_module.ncp"});
  compiling.wait();
  EXPECT_EQ(status(), 1);
  const std::pair<const char*, std::function<HRESULT()>> calls[] = {
      {"NcCompile", [&] { return compInf->NcCompile(); }},
      {"Init", [&] { return compInf->Init(); }},
      {"AddModule", [&] { return compInf->AddModule(u"x.ncp"); }},
      {"NewDefPro", [&] { return compInf->NewDefPro(u"x.def"); }},
      {"Options", [&] { return compInf->put_Options(u"/a/e"); }}};
  for (const auto& [name, call] : calls) {
    EXPECT_EQ(call(), com::hr::kException) << name;
    EXPECT_EQ(failure(), "The compiler is busy @Ostrel2.ICompInf.3") << name;
  }
  checked.count_down();
  early->waitForResult();  // the refused "/a" did not move the result elsewhere
  EXPECT_EQ(early->resultCode, 0);
  EXPECT_EQ(compInf->StopCompile(), com::hr::kOk);
  EXPECT_EQ(status(), 0);
  EXPECT_EQ(late->results, 0);
}

TEST_F(CompInfTest, StopCompileWaitsInSlicesAndAsksWhetherToGoOn) {
  ASSERT_EQ(compInf->put_Language(kEnglish), com::hr::kOk);
  std::latch compiling(1), stopAsked(1);
  early->onProgress = [&] {
    compiling.count_down();
    stopAsked.wait();
  };
  std::vector<std::string> questions;
  int slices = 0;
  auto host = com::queryInterface<ICompInfHost>(compInf.get(), kIidCompInfHost);
  ASSERT_TRUE(host);
  host->SetHost({[&](int ms, const std::function<bool()>& done) {
                   EXPECT_EQ(ms, 2000);
                   EXPECT_FALSE(done());  // the compile is held in its progress event
                   if (++slices < 2) return;
                   // The second slice lets the compile go on and runs until it is done.
                   stopAsked.count_down();
                   early->waitForResult();
                   while (!done()) std::this_thread::yield();
                 },
                 [&](const std::string& text, const std::string& caption) {
                   questions.push_back(caption + ": " + text);
                   return false;  // No: wait on
                 }});
  compile("/defpro /o", {"golden_module.ncp"});
  compiling.wait();
  // The first slice ends without the compile: the question comes; the
  // second lets the compile go on, which meets the stop before its next line.
  ASSERT_EQ(compInf->StopCompile(), com::hr::kOk);
  EXPECT_EQ(questions, std::vector<std::string>{"Compiler: The compile does not stop. Stop waiting?"});
  early->waitForResult();
  EXPECT_EQ(early->resultText, "Compile stopped by the user");
  EXPECT_EQ(early->resultCode, 3);
  EXPECT_EQ(status(), 0);
  EXPECT_EQ(compInf->StopCompile(), com::hr::kOk);  // nothing to stop
}

TEST_F(CompInfTest, TheErrorListIsWalkedThroughErrIndex) {
  dir.put("faults.ncp", "/PROGRAMM FAULTS\nG99 X=1\nG00 X=0\n");  // no M02 at the end
  dir.put("faults.fhr", compiler::test::readBytes(dir / "golden_module.fhr"));
  ComPtr<IDispatch> entryDispatch;
  ASSERT_EQ(compInf->get_Error(entryDispatch.put()), com::hr::kOk);
  auto entry = com::queryInterface<IErrorsEntry>(entryDispatch.get(), kIidErrorsEntry);
  ASSERT_TRUE(entry);
  entry->put_LineNr(-5);
  compInf->put_ErrIndex(0);  // before the first compile: ignored
  std::int32_t v = 0;
  entry->get_LineNr(&v);
  EXPECT_EQ(v, -5);

  compile("/defpro /o /w1", {"faults.ncp"});
  early->waitForResult();
  EXPECT_EQ(early->resultCode, 1);
  std::int32_t count = 0;
  compInf->get_ErrCount(&count);
  ASSERT_GE(count, 1);
  for (std::int32_t ignored : {-1, count}) {
    compInf->put_ErrIndex(ignored);
    entry->get_LineNr(&v);
    EXPECT_EQ(v, -5) << ignored;
  }
  compInf->put_ErrIndex(0);
  entry->get_LineNr(&v);
  EXPECT_EQ(v, 2);
  BStr line;
  entry->get_Line(&line);
  EXPECT_EQ(line, u"G99 X=1");
  // Late-bound, the same entry.
  Variant id;
  ASSERT_EQ(entryDispatch->Invoke(dispid::kId, com::kNullGuid, 0, com::dispatch::kPropertyGet, {}, &id),
            com::hr::kOk);
  EXPECT_EQ(std::get<std::int32_t>(id), 190);
  // The missing end belongs to no line: it is handed out on the last line
  // counted.
  Variant lines;
  compInf->Invoke(dispid::kCountOfLines, com::kNullGuid, 0, com::dispatch::kPropertyGet, {}, &lines);
  EXPECT_EQ(std::get<std::int32_t>(lines), 3);
  compInf->put_ErrIndex(count - 1);
  entry->get_ID(&v);
  EXPECT_EQ(v, 294);
  entry->get_LineNr(&v);
  EXPECT_EQ(v, 3);

  // A new engine ignores ErrIndex until its first compile has finished.
  EXPECT_EQ(compInf->StopCompile(), com::hr::kOk);
  ASSERT_EQ(compInf->Init(), com::hr::kOk);
  entry->put_LineNr(-5);
  compInf->put_ErrIndex(0);
  entry->get_LineNr(&v);
  EXPECT_EQ(v, -5);
}

TEST_F(CompInfTest, ReleasedDuringACompileTheResultGoesNowhere) {
  // The compile thread goes on after the test body has ended: what its
  // progress handler uses is shared with it, and only its first call waits.
  struct Gate {
    std::latch compiling{1}, released{1};
    std::atomic<bool> first{true};
  };
  const auto gate = std::make_shared<Gate>();
  early->onProgress = [gate] {
    if (!gate->first.exchange(false)) return;
    gate->compiling.count_down();
    gate->released.wait();
  };
  compile("/defpro /o", {"golden_module.ncp"});
  gate->compiling.wait();
  compInf.reset();  // the client lets go without stopping
  gate->released.count_down();
  // The compile thread ends on its own; a new object compiles meanwhile.
  ASSERT_EQ(com::createInstance(kClsidCompInf, nullptr, kIidCompInf, compInf.out()), com::hr::kOk);
  std::int32_t s = -1;
  compInf->GetStatus(&s);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(early->results, 0);
}

}  // namespace
}  // namespace ostrel
