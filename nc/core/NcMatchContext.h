#pragma once
// What matching one line needs besides the pattern: the sub-patterns of the
// syntax definition (entry numbers from the file are checked against the
// array), where parameters and labels are recorded, and the line number.
//
// A parameter form is an optional literal prefix followed by "@/" + number
// format + "@/"; the prefix and the number as written are the parameter's
// name.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "nc/core/NcCrossReference.h"
#include "nc/core/NcNumberField.h"

namespace nc {

class NcSyntaxDefinition;

// Number formats already parsed, by their text; one per program check.
class NumberFormatCache {
 public:
  bool parse(std::string_view format, NumberFormat& out);

 private:
  std::unordered_map<std::string, std::optional<NumberFormat>> formats_;
};

class NcMatchContext {
 public:
  NcMatchContext(const NcSyntaxDefinition& definition, NcCrossReference* collect, int line,
                 NumberFormatCache* formats = nullptr)
      : definition_(definition), collect_(collect), line_(line), formats_(formats) {}

  // Entry n of nc_SubString, or nullptr when n is outside the array.
  const std::string* subString(long n) const;

  // Matches a parameter form at pos. True with pos behind the parameter (and
  // the parameter recorded with kind, when one is given); false with pos where
  // it failed.
  bool matchParameterForm(std::string_view form, std::string_view text, std::size_t& pos,
                          std::optional<int> kind) const;

  // parseNumberFormat, through the cache when there is one.
  bool numberFormat(std::string_view format, NumberFormat& out) const;

  void recordParameter(const std::string& name, int kind) const;
  void recordLabel(const std::string& name, LabelRole role) const;

 private:
  const NcSyntaxDefinition& definition_;
  NcCrossReference* collect_;
  int line_;
  NumberFormatCache* formats_;
};

// Reads an entry number written as digits (an optional '-' first) and a
// closing '_' from pattern at pos; pos moves behind the '_'.
bool readEntryNumber(std::string_view pattern, std::size_t& pos, long& number);

}  // namespace nc
