#pragma once
// Numbered mask texts of one language (".txm" file) that definitions refer
// to as "TI_" followed by the number.

#include <string>
#include <string_view>
#include <vector>

namespace masks {

class CTextTabelle {
 public:
  // 0, or 1 when the file is missing or its [Allgemein] Name is not exactly
  // the file's own name; the table is then unchanged.
  int Load(const std::string& path);
  // Text n (from 1); empty outside 1 .. count.
  std::string GetText(long n) const;
  // The text a "TI_<n>" reference names (exact case); empty for anything else.
  std::string LookupReference(std::string_view text) const;
  void SetTexts(const std::vector<std::string>& texts) { texts_ = texts; }
  std::size_t count() const { return texts_.size(); }

 private:
  std::vector<std::string> texts_;
};

}  // namespace masks
