/*
 * Declares a reference-counted record whose accessors are one-line calls into overloaded helpers.
 * The type of the field picks the overload, so a new property needs a field, its accessor pair and
 * a case in Invoke.
 */
#pragma once
// ErrorsEntry: a holder of the eight properties of one error list entry,
// stored and returned unchanged (texts kept as Windows-1252).

#include "compiler/interface/OstrelInterfaces.h"

namespace ostrel {

// An entry lives on the heap and is owned through its reference count alone.
class CErrorsEntry final : public IErrorsEntry {
 public:
  // outer must be null, since the entry can't be part of another object. On success out holds one
  // reference for the caller.
  static HRESULT create(IUnknown* outer, const Guid& iid, void** out);

  HRESULT QueryInterface(const Guid& iid, void** out) override;
  std::uint32_t AddRef() override { return count_.add(); }
  std::uint32_t Release() override;
  HRESULT Invoke(platform::com::DispId id, const Guid& iid, std::uint32_t lcid, std::uint16_t flags,
                 const std::vector<platform::com::Variant>& args, platform::com::Variant* result) override;

  HRESULT get_LineNr(std::int32_t* v) override { return get(line_, v); }
  HRESULT put_LineNr(std::int32_t v) override { return put(line_, v); }
  HRESULT get_ColumnNr(std::int32_t* v) override { return get(column_, v); }
  HRESULT put_ColumnNr(std::int32_t v) override { return put(column_, v); }
  HRESULT get_LevelNr(std::int32_t* v) override { return get(level_, v); }
  HRESULT put_LevelNr(std::int32_t v) override { return put(level_, v); }
  HRESULT get_ModuleNr(std::int32_t* v) override { return get(module_, v); }
  HRESULT put_ModuleNr(std::int32_t v) override { return put(module_, v); }
  HRESULT get_Text(BStr* v) override { return get(text_, v); }
  HRESULT put_Text(const BStr& v) override { return put(text_, v); }
  HRESULT get_Msg(BStr* v) override { return get(msg_, v); }
  HRESULT put_Msg(const BStr& v) override { return put(msg_, v); }
  HRESULT get_Line(BStr* v) override { return get(lineText_, v); }
  HRESULT put_Line(const BStr& v) override { return put(lineText_, v); }
  HRESULT get_ID(std::int32_t* v) override { return get(id_, v); }
  HRESULT put_ID(std::int32_t v) override { return put(id_, v); }

 private:
  // Private, so an entry on the stack or a delete from outside does not compile and Release stays
  // the way to end it.
  ~CErrorsEntry() = default;
  // The get helpers return kPointer for a null v. They are static because the field comes in as an
  // argument.
  static HRESULT get(std::int32_t field, std::int32_t* v);
  HRESULT put(std::int32_t& field, std::int32_t v);
  static HRESULT get(const std::string& field, BStr* v);
  HRESULT put(std::string& field, const BStr& v);
  // These two serve both directions of a late-bound call; field must refer to the member, or a put
  // would be lost.
  HRESULT invokeNumber(std::int32_t& field, std::uint16_t flags,
                       const std::vector<platform::com::Variant>& args, platform::com::Variant* result);
  HRESULT invokeText(std::string& field, std::uint16_t flags, const std::vector<platform::com::Variant>& args,
                     platform::com::Variant* result);

  // Counts from one, the reference that create gives up after its query.
  platform::com::RefCount count_;
  std::int32_t line_ = 0, column_ = 0, level_ = 0, module_ = 0, id_ = 0;
  std::string text_, msg_, lineText_;
};

}  // namespace ostrel
