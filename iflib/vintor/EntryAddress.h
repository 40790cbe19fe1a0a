#pragma once
// Where a parameter lives on the node and how its value is shown: the
// record's controller text "IIII SS scale" (hexadecimal index, hexadecimal
// subindex, decimal scale, then only blanks), the object size of its
// `number` character and its sign from the minimum.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ParamDefEintrag;

namespace iflib::vintor {

struct EntryAddress {
  std::uint32_t index = 0;
  std::uint32_t subindex = 0;
  double scale = 1.0;
};

// Empty when the text is not of the form "IIII SS scale".
std::optional<EntryAddress> ParseEntryAddress(const char* controllerText);

// 1, 2 or 4 for the characters '1', '2' and '3'; 0 for any other.
std::uint32_t ObjectBytes(const ParamDefEintrag& entry);

// A minimum below 0 makes the values signed.
bool IsSigned(const ParamDefEintrag& entry);

// The shown value of a raw value of `bytes` bytes (least significant
// first): raw / scale, the raw value itself when the scale is 0, with the
// record's decimals; locale-independent.
std::string ValueText(const std::uint8_t* raw, std::uint32_t bytes, bool isSigned, double scale,
                      int decimals);

// The raw value of a value text for an object of `bytes` bytes: the text
// times the scale, truncated toward zero. Empty when the text is no decimal
// number, the scale is 0 or the result does not fit the object.
std::optional<std::int64_t> RawValue(std::string_view text, double scale, std::uint32_t bytes, bool isSigned);

}  // namespace iflib::vintor
