/*
 * Carries results as signed 32-bit numbers in which the top bit marks failure, so succeeded and
 * failed need only look at the sign. Success can have more than one value, and a caller that cares
 * which must compare with the exact code.
 */
#pragma once
// Result codes of the object layer, with the values their callers know.

#include <cstdint>

namespace platform::com {

using HRESULT = std::int32_t;

namespace hr {
inline constexpr HRESULT kOk = 0;                                                 // S_OK
// Counts as a success: failed(kFalse) is false, so only a comparison with kOk tells the two apart.
inline constexpr HRESULT kFalse = 1;                                              // S_FALSE
// The literal is too large for a signed 32-bit integer, so the cast wraps it: 0x80004001 becomes
// -2147467263, which failed finds below 0. The failure codes after it work the same way.
inline constexpr HRESULT kNotImplemented = static_cast<HRESULT>(0x80004001);      // E_NOTIMPL
inline constexpr HRESULT kNoInterface = static_cast<HRESULT>(0x80004002);         // E_NOINTERFACE
inline constexpr HRESULT kPointer = static_cast<HRESULT>(0x80004003);             // E_POINTER
inline constexpr HRESULT kFail = static_cast<HRESULT>(0x80004005);                // E_FAIL
inline constexpr HRESULT kOutOfMemory = static_cast<HRESULT>(0x8007000E);         // E_OUTOFMEMORY
inline constexpr HRESULT kInvalidArg = static_cast<HRESULT>(0x80070057);          // E_INVALIDARG
inline constexpr HRESULT kMemberNotFound = static_cast<HRESULT>(0x80020003);      // DISP_E_MEMBERNOTFOUND
inline constexpr HRESULT kTypeMismatch = static_cast<HRESULT>(0x80020005);        // DISP_E_TYPEMISMATCH
inline constexpr HRESULT kException = static_cast<HRESULT>(0x80020009);           // DISP_E_EXCEPTION
inline constexpr HRESULT kBadParamCount = static_cast<HRESULT>(0x8002000E);       // DISP_E_BADPARAMCOUNT
inline constexpr HRESULT kNoAggregation = static_cast<HRESULT>(0x80040110);       // CLASS_E_NOAGGREGATION
inline constexpr HRESULT kClassNotRegistered = static_cast<HRESULT>(0x80040154);  // REGDB_E_CLASSNOTREG
// Unadvise returns this for a cookie not in its list, such as one already disconnected.
inline constexpr HRESULT kNoConnection = static_cast<HRESULT>(0x80040200);        // CONNECT_E_NOCONNECTION
inline constexpr HRESULT kCannotConnect = static_cast<HRESULT>(0x80040202);       // CONNECT_E_CANNOTCONNECT
inline constexpr HRESULT kBadProgId = static_cast<HRESULT>(0x800401F3);           // CO_E_CLASSSTRING
}  // namespace hr

constexpr bool succeeded(HRESULT h) { return h >= 0; }
constexpr bool failed(HRESULT h) { return h < 0; }

}  // namespace platform::com
