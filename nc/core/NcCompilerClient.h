#pragma once
// The compiler of an open project, as the NC communication window holds
// it: created once, its language set from the user-interface prefix, the
// event sink advised; released by unadvising first and then stopping a
// running compile, so that no event reaches a view afterwards.

#include "nc/core/CCompInfEventSink.h"
#include "nc/core/CComInfHolder.h"

#include <functional>
#include <string>

namespace nc {

class NcCompilerClient {
 public:
  // Shows a message to the user: a text of the resource library by number,
  // or (number 0) a text as it stands.
  using ShowMessage = std::function<void(int number, const std::string& text)>;
  // A Yes/No question (text, caption; No the default); true for Yes.
  using AskYesNo = std::function<bool(const std::string& text, const std::string& caption)>;

  // "d_" gives 7, "e_" and any other prefix 9.
  static std::int32_t languageForPrefix(const std::string& prefix);

  // CreateCompiler. Failures are shown (6102, or the language's error
  // description); ready() says whether compiles can run.
  // While StopCompile waits, this thread's event loop runs, so the texts the
  // compile sends meanwhile are delivered; after each slice ask decides.
  void create(const std::string& languagePrefix, const ShowMessage& show, AskYesNo ask = {});
  // ReleaseCompiler: unadvise, then StopCompile, which may throw when the
  // user gives up waiting for a running compile.
  void release();

  bool ready() const { return ready_; }
  CComInfHolder& compiler() { return holder_; }
  CCompInfEventSink* sink() const { return sink_.get(); }

 private:
  platform::com::ConnectionPoint* eventPoint() const;

  CComInfHolder holder_;
  platform::com::ComPtr<CCompInfEventSink> sink_;
  std::uint32_t cookie_ = 0;
  bool ready_ = false;
};

}  // namespace nc
