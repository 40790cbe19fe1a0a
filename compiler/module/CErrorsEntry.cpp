/*
 * Keeps the values of one error and serves them over two routes, the typed accessors and Invoke by
 * dispatch id. Writes on both routes end in the put helpers, so a text is converted to its stored
 * form in one place, and reads convert it back. Numbers and texts are taken as they come, with no
 * range test.
 */
#include "compiler/module/CErrorsEntry.h"

#include "platform/com/BStr.h"

namespace ostrel {

using platform::com::Variant;
namespace hr = platform::com::hr;
namespace dispatch = platform::com::dispatch;

HRESULT CErrorsEntry::create(IUnknown* outer, const Guid& iid, void** out) {
  if (outer) return hr::kNoAggregation;
  auto* entry = new CErrorsEntry;
  // The query adds the caller's reference before the creation reference is dropped, so a refused
  // iid deletes the entry here.
  const HRESULT h = entry->QueryInterface(iid, out);
  entry->Release();
  return h;
}

HRESULT CErrorsEntry::QueryInterface(const Guid& iid, void** out) {
  if (!out) return hr::kPointer;
  // A refusal also clears *out, so the caller is not left with an old pointer.
  if (iid != platform::com::kIidUnknown && iid != platform::com::kIidDispatch && iid != kIidErrorsEntry) {
    *out = nullptr;
    return hr::kNoInterface;
  }
  AddRef();
  *out = static_cast<IErrorsEntry*>(this);
  return hr::kOk;
}

std::uint32_t CErrorsEntry::Release() {
  // Read the count before the delete, as count_ is part of the object.
  const std::uint32_t left = count_.drop();
  if (left == 0) delete this;
  return left;
}

HRESULT CErrorsEntry::get(std::int32_t field, std::int32_t* v) {
  if (!v) return hr::kPointer;
  *v = field;
  return hr::kOk;
}

HRESULT CErrorsEntry::put(std::int32_t& field, std::int32_t v) {
  field = v;
  return hr::kOk;
}

HRESULT CErrorsEntry::get(const std::string& field, BStr* v) {
  if (!v) return hr::kPointer;
  *v = platform::com::fromAnsi(field);
  return hr::kOk;
}

// A character that Windows-1252 lacks can't come back from get the way it was put.
HRESULT CErrorsEntry::put(std::string& field, const BStr& v) {
  field = platform::com::toAnsi(v);
  return hr::kOk;
}

// Each case passes the field itself by reference, so one helper can both read and write it.
HRESULT CErrorsEntry::Invoke(platform::com::DispId id, const Guid&, std::uint32_t, std::uint16_t flags,
                             const std::vector<Variant>& args, Variant* result) {
  switch (id) {
    case dispid::kLineNr:
      return invokeNumber(line_, flags, args, result);
    case dispid::kColumnNr:
      return invokeNumber(column_, flags, args, result);
    case dispid::kLevelNr:
      return invokeNumber(level_, flags, args, result);
    case dispid::kModuleNr:
      return invokeNumber(module_, flags, args, result);
    case dispid::kText:
      return invokeText(text_, flags, args, result);
    case dispid::kMsg:
      return invokeText(msg_, flags, args, result);
    case dispid::kLine:
      return invokeText(lineText_, flags, args, result);
    case dispid::kId:
      return invokeNumber(id_, flags, args, result);
    default:
      return hr::kMemberNotFound;
  }
}

HRESULT CErrorsEntry::invokeNumber(std::int32_t& field, std::uint16_t flags, const std::vector<Variant>& args,
                                   Variant* result) {
  // Only the put flag is tested. Any other call reads the field, whatever arguments it brings.
  if (flags & dispatch::kPropertyPut) {
    if (args.size() != 1) return hr::kBadParamCount;
    const auto* v = std::get_if<std::int32_t>(&args[0]);
    // A wrong type leaves the field as it was.
    return v ? put(field, *v) : hr::kTypeMismatch;
  }
  if (result) *result = field;
  return hr::kOk;
}

HRESULT CErrorsEntry::invokeText(std::string& field, std::uint16_t flags, const std::vector<Variant>& args,
                                 Variant* result) {
  if (flags & dispatch::kPropertyPut) {
    // The count is tested before the type, so two arguments give kBadParamCount whatever they
    // hold.
    if (args.size() != 1) return hr::kBadParamCount;
    const auto* v = std::get_if<BStr>(&args[0]);
    return v ? put(field, *v) : hr::kTypeMismatch;
  }
  if (result) *result = platform::com::fromAnsi(field);
  return hr::kOk;
}

}  // namespace ostrel
