#pragma once
// The names of the definition files that stand for numbers stored in window
// files: style bits per control kind, extended styles and the notification
// codes of each kind's events, with their published SDK values.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace masks {

struct NamedValue {
  std::string_view name;
  std::uint32_t value;
};

using StyleTable = std::span<const NamedValue>;
using EventTable = std::span<const NamedValue>;

StyleTable EditStyles();
StyleTable StaticStyles();
StyleTable BitmapStyles();
StyleTable ButtonStyles();
StyleTable ComboStyles();
StyleTable ExtendedStyles();

EventTable EditEvents();
EventTable ComboEvents();
EventTable ButtonEvents();

std::optional<std::uint32_t> FindName(std::span<const NamedValue> table, std::string_view name);

// Names joined by '|' (exactly, no blanks), OR-ed into bits; 0 or 18 for an
// empty text or an unknown (also empty) name.
int ParseStyle(StyleTable table, std::string_view text, std::uint32_t& bits);

}  // namespace masks
