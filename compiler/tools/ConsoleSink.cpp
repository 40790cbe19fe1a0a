/*
 * Receives the compiler's events and brings them to the terminal, while main waits for the result
 * on another thread. Events come in either through Invoke, which unpacks the arguments, or by
 * direct call of the same methods. One lock guards the output, the progress state and the result.
 * A progress line stays open on stderr, so it is wiped before lasting text is printed.
 */
#include "compiler/tools/ConsoleSink.h"

#include "platform/com/BStr.h"
#include "platform/text/Text.h"

#include <chrono>
#include <cstdio>

namespace ostrel::tool {
namespace {

namespace hr = platform::com::hr;

// Windows-1252 texts of the module as the terminal's UTF-8.
std::string forTerminal(const BStr& text) {
  std::string out = platform::text::cp1252ToUtf8(platform::com::toAnsi(text));
  // A carriage return would move the cursor back to the line start; the newline alone is enough
  // here.
  std::erase(out, '\r');
  return out;
}

}  // namespace

HRESULT ConsoleSink::QueryInterface(const Guid& iid, void** out) {
  if (!out) return hr::kPointer;
  *out = nullptr;
  if (iid != platform::com::kIidUnknown && iid != platform::com::kIidDispatch && iid != kIidCompInfEvents &&
      iid != kIidCompInfEvents2)
    return hr::kNoInterface;
  AddRef();
  *out = static_cast<ICompInfEvents*>(this);
  return hr::kOk;
}

std::uint32_t ConsoleSink::Release() {
  // Kept in a local because the members are gone after the delete.
  const std::uint32_t left = count_.drop();
  if (left == 0) delete this;
  return left;
}

HRESULT ConsoleSink::Invoke(platform::com::DispId id, const Guid&, std::uint32_t, std::uint16_t,
                            const std::vector<platform::com::Variant>& args, platform::com::Variant*) {
  const auto text = [&args](std::size_t i) {
    const BStr* s = i < args.size() ? std::get_if<BStr>(&args[i]) : nullptr;
    return s ? *s : BStr();
  };
  switch (id) {
    case dispid::kNeuenTextEinfuegen:
      return NeuenTextEinfuegen(text(0));
    case dispid::kNeuenTextNurAusgeben:
      return NeuenTextNurAusgeben(text(0));
    case dispid::kSetCompilerResult: {
      // Dispatch arguments come in reverse order: the code is at 0, the message at 1. A missing
      // code counts as 3, not compiled.
      const auto* code = args.empty() ? nullptr : std::get_if<std::int32_t>(&args[0]);
      return SetCompilerResult(text(1), code ? *code : 3);
    }
    default:
      return hr::kMemberNotFound;
  }
}

HRESULT ConsoleSink::NeuenTextEinfuegen(const BStr& text) {
  std::lock_guard lock(lock_);
  clearProgress();
  std::fputs(forTerminal(text).c_str(), stdout);
  std::fflush(stdout);
  return hr::kOk;
}

HRESULT ConsoleSink::NeuenTextNurAusgeben(const BStr& text) {
  // Needs no lock, as the flag is not changed after construction.
  if (!showProgress_) return hr::kOk;
  std::lock_guard lock(lock_);
  // Returns to the line start, overwrites, then erases what a longer earlier text left behind.
  std::fprintf(stderr, "\r%s\x1b[K", forTerminal(text).c_str());
  progressShown_ = true;
  return hr::kOk;
}

HRESULT ConsoleSink::SetCompilerResult(const BStr& msg, std::int32_t result) {
  std::lock_guard lock(lock_);
  clearProgress();
  std::printf("%s\n", forTerminal(msg).c_str());
  std::fflush(stdout);
  // Set under the lock before the notify, so the waiting thread cannot miss it.
  result_ = result;
  signal_.notify_all();
  return hr::kOk;
}

// The caller must hold lock_.
void ConsoleSink::clearProgress() {
  if (!progressShown_) return;
  std::fputs("\r\x1b[K", stderr);
  progressShown_ = false;
}

std::optional<int> ConsoleSink::waitForResult(int ms) {
  std::unique_lock lock(lock_);
  // The condition ends the wait at once if the result is already there and ignores wake-ups
  // without one.
  signal_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return result_.has_value(); });
  return result_;
}

}  // namespace ostrel::tool
