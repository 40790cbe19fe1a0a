/*
 * Receives the compiler's events, directly or through Invoke, and passes them on as window
 * messages. Both text events go through sendText, which delivers synchronously, while the result
 * is stored and then posted. One lock guards the target, the forwarding switch and the stored
 * result text.
 */
#include "nc/core/CCompInfEventSink.h"

#include "nc/core/NcCompilerConstants.h"
#include "platform/com/BStr.h"
#include "platform/msg/Messages.h"

namespace nc {
namespace com = platform::com;
namespace msg = platform::msg;

com::ComPtr<CCompInfEventSink> CCompInfEventSink::create() {
  // Adopting takes over the reference the new object starts with; adding another would keep the
  // count from reaching 0.
  return com::ComPtr<CCompInfEventSink>::adopt(new CCompInfEventSink);
}

// Once this returns, no further text or result goes to the previous view, since the senders read
// the target under the same lock.
void CCompInfEventSink::SetTarget(msg::Hwnd view) {
  std::lock_guard lock(sinkLock_);
  target_ = view;
}

void CCompInfEventSink::SetForwarding(bool on) {
  std::lock_guard lock(sinkLock_);
  forwarding_ = on;
}

std::string CCompInfEventSink::resultText() const {
  std::lock_guard lock(sinkLock_);
  return resultText_;
}

com::HRESULT CCompInfEventSink::QueryInterface(const com::Guid& iid, void** out) {
  if (!out) return com::hr::kPointer;
  *out = nullptr;
  // A refused interface leaves the caller's pointer null and the count unchanged.
  if (iid != com::kIidUnknown && iid != com::kIidDispatch && iid != ostrel::kIidCompInfEvents)
    return com::hr::kNoInterface;
  AddRef();
  *out = static_cast<ostrel::ICompInfEvents*>(this);
  return com::hr::kOk;
}

std::uint32_t CCompInfEventSink::Release() {
  const std::uint32_t left = count_.drop();
  if (left == 0) delete this;
  // The count is returned from the local copy because the object may already be gone.
  return left;
}

// The three events by their dispatch ids, for callers of the sink's IDispatch.
com::HRESULT CCompInfEventSink::Invoke(com::DispId id, const com::Guid&, std::uint32_t, std::uint16_t,
                                       const std::vector<com::Variant>& args, com::Variant*) {
  // Gives null for a missing argument as well as for one of another type, so both end as a type
  // mismatch.
  const auto text = [&args](std::size_t i) -> const com::BStr* {
    return i < args.size() ? std::get_if<com::BStr>(&args[i]) : nullptr;
  };
  // Dispatch arguments arrive last first: for SetCompilerResult(message, result), args[0] is the
  // result and args[1] the message.
  if (id == ostrel::dispid::kSetCompilerResult) {
    const auto* result = args.empty() ? nullptr : std::get_if<std::int32_t>(&args[0]);
    if (!result || !text(1)) return com::hr::kTypeMismatch;
    return SetCompilerResult(*text(1), *result);
  }
  if (id != ostrel::dispid::kNeuenTextEinfuegen && id != ostrel::dispid::kNeuenTextNurAusgeben)
    return com::hr::kMemberNotFound;
  if (!text(0)) return com::hr::kTypeMismatch;
  return id == ostrel::dispid::kNeuenTextEinfuegen ? NeuenTextEinfuegen(*text(0))
                                                   : NeuenTextNurAusgeben(*text(0));
}

void CCompInfEventSink::sendText(std::uint32_t message, const com::BStr& text) {
  std::lock_guard lock(sinkLock_);
  if (target_ == msg::Hwnd::Null || !forwarding_) return;
  // Valid only during the call: the view copies what it keeps.
  const std::string ansi = com::toAnsi(text);
  // SendMessage returns only after the view has handled the text, so the local string outlives its
  // use; a posted pointer would dangle.
  msg::SendMessage(target_, message, reinterpret_cast<msg::WParam>(ansi.c_str()), 0);
}

com::HRESULT CCompInfEventSink::NeuenTextEinfuegen(const com::BStr& text) {
  sendText(compilerclient::kTextMessage, text);
  return com::hr::kOk;
}

com::HRESULT CCompInfEventSink::NeuenTextNurAusgeben(const com::BStr& text) {
  sendText(compilerclient::kOutputMessage, text);
  return com::hr::kOk;
}

com::HRESULT CCompInfEventSink::SetCompilerResult(const com::BStr& message, std::int32_t result) {
  std::lock_guard lock(sinkLock_);
  // Stored before the post, so that the view finds this text when the result message reaches it.
  resultText_ = com::toAnsi(message);
  if (target_ != msg::Hwnd::Null) msg::PostMessage(target_, compilerclient::kResultMessage, 0, result);
  return com::hr::kOk;
}

}  // namespace nc
