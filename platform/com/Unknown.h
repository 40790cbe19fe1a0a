#pragma once
// The object model of the in-process servers: reference-counted interfaces
// found by GUID (QueryInterface), late-bound calls by dispatch id (Invoke)
// and strings as UTF-16 (BStr). No Qt.

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform::com {

class IUnknown {
 public:
  virtual HRESULT QueryInterface(const Guid& iid, void** out) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

using BStr = std::u16string;
class IDispatch;
// An argument or result of Invoke: empty, a long, a string or an object
// (not counted: it lives as long as the call).
using Variant = std::variant<std::monostate, std::int32_t, BStr, IDispatch*>;
using DispId = std::int32_t;

namespace dispatch {
inline constexpr std::uint16_t kMethod = 1;
inline constexpr std::uint16_t kPropertyGet = 2;
inline constexpr std::uint16_t kPropertyPut = 4;
inline constexpr std::uint32_t kUserDefaultLcid = 0x0400;
}  // namespace dispatch

class IDispatch : public IUnknown {
 public:
  // args in the dispatch order: the last argument first.
  virtual HRESULT Invoke(DispId id, const Guid& iid, std::uint32_t lcid, std::uint16_t flags,
                         const std::vector<Variant>& args, Variant* result) = 0;

 protected:
  ~IDispatch() = default;
};

inline constexpr Guid kIidUnknown = guid("{00000000-0000-0000-C000-000000000046}");
inline constexpr Guid kIidDispatch = guid("{00020400-0000-0000-C000-000000000046}");
inline constexpr Guid kIidConnectionPointContainer = guid("{B196B284-BAB4-101A-B69C-00AA00341D07}");
inline constexpr Guid kIidSupportErrorInfo = guid("{DF0B3D60-548F-101B-8E65-08002B2BF9CF}");

// The count of an object; it deletes itself at 0.
class RefCount {
 public:
  std::uint32_t add() { return ++count_; }
  // The count left; 0 means the caller deletes the object.
  std::uint32_t drop() { return --count_; }

 private:
  std::atomic<std::uint32_t> count_{1};
};

// A counted reference to an interface.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  // Takes over a reference the caller already holds.
  static ComPtr adopt(T* p) {
    ComPtr c;
    c.p_ = p;
    return c;
  }
  explicit ComPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~ComPtr() { reset(); }

  void reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For calls that hand out a counted reference: T** out.
  T** put() {
    reset();
    return &p_;
  }
  // The same for calls that take void** out.
  void** out() {
    reset();
    return reinterpret_cast<void**>(&p_);
  }

 private:
  T* p_ = nullptr;
};

// The interface iid of an object, as a counted reference (empty when the
// object does not have it).
template <class T>
ComPtr<T> queryInterface(IUnknown* object, const Guid& iid) {
  ComPtr<T> out;
  if (object) object->QueryInterface(iid, out.out());
  return out;
}

}  // namespace platform::com
