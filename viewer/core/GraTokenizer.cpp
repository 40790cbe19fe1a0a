#include "viewer/core/GraTokenizer.h"

#include <charconv>
#include <cmath>

#include "viewer/core/RecordingErrors.h"

namespace viewer {
namespace {

constexpr const char* kDateiendeText = "Das Dateiende ist erreicht.";

bool isSeparator(char c) { return c == ' ' || c == '\r' || c == '\n'; }

std::string_view withoutPlus(std::string_view s) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  return s;
}

}  // namespace

std::string_view GraTokenizer::next() {
  while (pos_ < text_.size() && isSeparator(text_[pos_])) ++pos_;
  const std::size_t start = pos_;
  while (pos_ < text_.size() && !isSeparator(text_[pos_])) ++pos_;
  if (pos_ >= text_.size()) throw DateiStrukturFehlerException(kDateiendeText);
  return text_.substr(start, pos_ - start);
}

void GraTokenizer::expect(std::string_view keyword, const char* message) {
  if (next() != keyword) throw DateiStrukturFehlerException(message);
}

bool GraTokenizer::parseInt(std::string_view token, std::int32_t& value) {
  const std::string_view s = withoutPlus(token);
  if (s.empty() || s[0] == '+') return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

bool GraTokenizer::parseDouble(std::string_view token, double& value) {
  const std::string_view s = withoutPlus(token);
  if (s.empty() || s[0] == '+') return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

RecordingError GraTokenizer::conversionError(std::string_view token, const char* what) {
  std::string message = "'";
  message += token;
  message += what;
  return RecordingError(message);
}

std::int32_t GraTokenizer::nextInt() {
  const std::string_view token = next();
  std::int32_t value = 0;
  if (!parseInt(token, value)) {
    throw conversionError(token, "' ist kein g\xFCltiger Integerwert");
  }
  return value;
}

double GraTokenizer::nextDouble() {
  const std::string_view token = next();
  double value = 0.0;
  if (!parseDouble(token, value)) {
    throw conversionError(token, "' ist kein g\xFCltiger Gleitkommawert");
  }
  return value;
}

bool GraTokenizer::hasTokens(std::uint64_t count) const {
  std::size_t p = pos_;
  for (std::uint64_t found = 0; found < count; ++found) {
    while (p < text_.size() && isSeparator(text_[p])) ++p;
    while (p < text_.size() && !isSeparator(text_[p])) ++p;
    if (p >= text_.size()) return false;
  }
  return true;
}

}  // namespace viewer
