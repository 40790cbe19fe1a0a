#pragma once
// Display conversion of a curve value by its display format ("EF10.3",
// "ED2", "EU1,4", "BB0,3", ...): integer part, a bit, or shifted bytes.
// Parsed once when the format is set, applied per value.

#include <cstdint>
#include <string_view>

namespace viewer {

class DisplayFormat {
 public:
  DisplayFormat() = default;
  static DisplayFormat parse(std::string_view format);

  // x converted; x unchanged when it has no 64-bit integer part.
  double apply(double x, int bitNummer) const;
  bool isBitFormat() const { return mode_ == Mode::Bit; }
  bool unchanged() const { return mode_ == Mode::Unchanged; }

 private:
  enum class Mode : std::uint8_t { Unchanged, IntegerPart, Bit, Unsigned, Signed };
  Mode mode_ = Mode::Unchanged;
  int bytes_ = 0;
  int shift_ = 0;
};

}  // namespace viewer
