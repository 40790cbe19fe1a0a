#pragma once
// The entries of a language text file of a definition file ("d_1k4.txf"):
// per parameter number its description, short text (the unit) and controller
// text, as the file holds them. No Qt.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ParamDefTextEntry {
  std::int32_t paramNumber = 0;
  std::string text;
  std::string shortText;
  std::string controllerText;
};

namespace paramdef {

// The entries in file order: 0, or the kText code of the first fault
// (kTextNoNumber, kTextTruncated) with the entries before it.
int ParseTextEntries(std::string_view bytes, std::vector<ParamDefTextEntry>& entries);
// A text file holding entries in their order.
std::string FormatTextEntries(const std::vector<ParamDefTextEntry>& entries);

}  // namespace paramdef
