/*
 * Passes compile events on to the connected sinks. Each event is packed into variants once, and
 * fire either hands the list to Invoke or takes it apart for a direct call, so the order of the
 * list binds both routes.
 */
#include "compiler/module/CompInfEvents.h"

#include "platform/com/BStr.h"

namespace ostrel {
namespace {

using platform::com::Variant;

// A connection's sink is the interface the point was advised for.
template <class T>
T* as(const platform::com::ComPtr<IUnknown>& sink) {
  // No QueryInterface is made here, so T must match the connection point the sink came from.
  return reinterpret_cast<T*>(sink.get());
}

}  // namespace

void CompInfEvents::NeuenTextEinfuegen(const std::string& text) {
  fire(dispid::kNeuenTextEinfuegen, {platform::com::fromAnsi(text)});
}

void CompInfEvents::NeuenTextNurAusgeben(const std::string& text) {
  fire(dispid::kNeuenTextNurAusgeben, {platform::com::fromAnsi(text)});
}

void CompInfEvents::SetCompilerResult(const std::string& text, long result) {
  // Dispatch order: the long first, then the message.
  fire(dispid::kSetCompilerResult, {static_cast<std::int32_t>(result), platform::com::fromAnsi(text)});
}

void CompInfEvents::fire(std::int32_t id, const std::vector<Variant>& args) {
  // The kind is read once per event, so a change meanwhile can't split one event between both
  // points.
  if (kind_ == kDispatch) {
    for (const auto& sink : dispatch_.sinks())
      as<IDispatch>(sink)->Invoke(id, platform::com::kNullGuid, platform::com::dispatch::kUserDefaultLcid,
                                  platform::com::dispatch::kMethod, args, nullptr);
    return;
  }
  for (const auto& sink : early_.sinks()) {
    ICompInfEvents* events = as<ICompInfEvents>(sink);
    // The direct call takes the text first, so the indexes are crossed: args[1] is the text,
    // args[0] the number.
    if (id == dispid::kSetCompilerResult)
      events->SetCompilerResult(std::get<BStr>(args[1]), std::get<std::int32_t>(args[0]));
    else if (id == dispid::kNeuenTextEinfuegen)
      events->NeuenTextEinfuegen(std::get<BStr>(args[0]));
    else
      events->NeuenTextNurAusgeben(std::get<BStr>(args[0]));
  }
}

}  // namespace ostrel
