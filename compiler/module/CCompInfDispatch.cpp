// CompInf called late-bound: each member by its dispatch id.

#include "compiler/module/CCompInf.h"

namespace ostrel {
namespace {

namespace hr = platform::com::hr;
namespace dispatch = platform::com::dispatch;
using platform::com::Variant;

// The only argument of a call, of type T.
template <class T>
const T* argument(const std::vector<Variant>& args) {
  // Null stands for a wrong count as well as a wrong type, so a caller that must tell them apart
  // looks at args.size() again.
  return args.size() == 1 ? std::get_if<T>(&args[0]) : nullptr;
}

// The getter writes into a local, so a null result is allowed. On failure result still receives
// the local, which starts as zero or an empty text.
template <class T>
HRESULT withResult(Variant* result, HRESULT (CCompInf::*getter)(T*), CCompInf* self) {
  T value{};
  const HRESULT h = (self->*getter)(&value);
  if (result) *result = value;
  return h;
}

}  // namespace

// Late-bound clients may set the method and property-get flags together. The property is tried
// first and only kMemberNotFound leads on to the method: kGetStatus with both flags misses there
// and is then found in invokeMethod. Other failures return at once.
HRESULT CCompInf::Invoke(platform::com::DispId id, const Guid&, std::uint32_t, std::uint16_t flags,
                         const std::vector<Variant>& args, Variant* result) {
  if (flags & (dispatch::kPropertyGet | dispatch::kPropertyPut)) {
    const HRESULT h = invokeProperty(id, flags, args, result);
    if (h != hr::kMemberNotFound || !(flags & dispatch::kMethod)) return h;
  }
  return invokeMethod(id, args, result);
}

// Init, NcCompile and StopCompile ignore arguments and leave result untouched.
HRESULT CCompInf::invokeMethod(platform::com::DispId id, const std::vector<Variant>& args, Variant* result) {
  switch (id) {
    case dispid::kInit:
      return Init();
    case dispid::kNcCompile:
      return NcCompile();
    case dispid::kStopCompile:
      return StopCompile();
    case dispid::kGetStatus:
      return withResult<std::int32_t>(result, &CCompInf::GetStatus, this);
    case dispid::kAddModule:
    case dispid::kNewDefPro: {
      const BStr* text = argument<BStr>(args);
      // One number gives kTypeMismatch; no argument or two give kBadParamCount.
      if (!text) return args.size() == 1 ? hr::kTypeMismatch : hr::kBadParamCount;
      return id == dispid::kAddModule ? AddModule(*text) : NewDefPro(*text);
    }
    default:
      return hr::kMemberNotFound;
  }
}

HRESULT CCompInf::invokeProperty(platform::com::DispId id, std::uint16_t flags,
                                 const std::vector<Variant>& args, Variant* result) {
  // With both property flags set, the put wins.
  if (flags & dispatch::kPropertyPut) {
    const BStr* text = argument<BStr>(args);
    const std::int32_t* number = argument<std::int32_t>(args);
    if (id == dispid::kAppPath && text) return put_AppPath(*text);
    if (id == dispid::kOptions && text) return put_Options(*text);
    if (id == dispid::kLanguage && number) return put_Language(*number);
    if (id == dispid::kErrIndex && number) return put_ErrIndex(*number);
    // With one argument this covers an unknown id and a value of the wrong type alike: a text for
    // kLanguage ends here as kMemberNotFound.
    return args.size() == 1 ? hr::kMemberNotFound : hr::kBadParamCount;
  }
  switch (id) {
    case dispid::kLanguage:
      return withResult<std::int32_t>(result, &CCompInf::get_Language, this);
    case dispid::kErrCount:
      return withResult<std::int32_t>(result, &CCompInf::get_ErrCount, this);
    case dispid::kCountOfLines:
      return withResult<std::int32_t>(result, &CCompInf::get_CountOfLines, this);
    case dispid::kRParamDefString:
      return withResult<BStr>(result, &CCompInf::get_RParamDefString, this);
    case dispid::kCompilerVersion:
      return withResult<BStr>(result, &CCompInf::get_CompilerVersion, this);
    case dispid::kError: {
      IDispatch* entry = nullptr;
      // get_Error adds a reference, which has to go to result or be given back here. Otherwise the
      // entry would never be freed.
      const HRESULT h = get_Error(&entry);
      if (result)
        *result = entry;  // the caller holds the reference get_Error gave
      else if (entry)
        entry->Release();
      return h;
    }
    default:
      return hr::kMemberNotFound;
  }
}

}  // namespace ostrel
