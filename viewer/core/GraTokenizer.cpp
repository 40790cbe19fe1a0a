/*
 * Cuts a text or a stream into tokens and converts them to numbers. next() scans text_ from pos_
 * and calls refill when the buffered bytes run out, which moves the unread rest to the front and
 * appends another piece. expect, nextInt and nextDouble each take one token through next() and
 * raise when it does not suit.
 */
#include "viewer/core/GraTokenizer.h"

#include <charconv>
#include <cmath>

#include "viewer/core/RecordingErrors.h"
#include "viewer/core/ViewerConstants.h"

namespace viewer {
namespace {

constexpr const char* kDateiendeText = "Das Dateiende ist erreicht.";

bool isSeparator(char c) { return c == ' ' || c == '\r' || c == '\n'; }

std::string_view withoutPlus(std::string_view s) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  return s;
}

}  // namespace

// The caller's keep must not lie beyond pos_. Both are shifted with the erased bytes, and
// consumed_ grows by the same amount, so bytesLeft stays right. A tokenizer over a plain text has
// no stream and returns false at once.
bool GraTokenizer::refill(std::size_t& keep) {
  if (!in_ || !*in_) return false;
  buffer_.erase(0, keep);
  consumed_ += keep;
  pos_ -= keep;
  keep = 0;
  const std::size_t kept = buffer_.size();
  buffer_.resize(kept + kGraReadPieceBytes);
  in_->read(buffer_.data() + kept, static_cast<std::streamsize>(kGraReadPieceBytes));
  const auto got = static_cast<std::size_t>(in_->gcount());
  // A short last piece sets only the end and fail flags, so it is still used; bad() means a real
  // read error.
  if (in_->bad()) throw RecordingError("Die Datei \"" + name_ + "\" kann nicht gelesen werden.");
  buffer_.resize(kept + got);
  // The buffer may have moved while growing, so the view is taken anew; earlier tokens are invalid
  // from here on.
  text_ = buffer_;
  return got > 0;
}

std::string_view GraTokenizer::next() {
  std::size_t start = pos_;
  for (;;) {
    while (pos_ < text_.size() && isSeparator(text_[pos_])) ++pos_;
    if (pos_ < text_.size()) break;
    start = pos_;
    // Only separators have been passed so far, so nothing before pos_ needs to be kept.
    if (!refill(start)) throw DateiStrukturFehlerException(kDateiendeText);
  }
  start = pos_;
  for (;;) {
    while (pos_ < text_.size() && !isSeparator(text_[pos_])) ++pos_;
    if (pos_ < text_.size()) break;
    // Keeps the token's beginning, so a token split between pieces comes out whole: "12" at the
    // end of one and "34 " in the next give "1234".
    if (!refill(start)) throw DateiStrukturFehlerException(kDateiendeText);
  }
  return text_.substr(start, pos_ - start);
}

void GraTokenizer::expect(std::string_view keyword, const char* message) {
  if (next() != keyword) throw DateiStrukturFehlerException(message);
}

bool GraTokenizer::parseInt(std::string_view token, std::int32_t& value) {
  const std::string_view s = withoutPlus(token);
  if (s.empty() || s[0] == '+') return false;
  // from_chars takes no leading plus, hence withoutPlus. The whole token must be used up: "12a" is
  // refused but has already set value to 12, so value counts only when true is returned.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

bool GraTokenizer::parseDouble(std::string_view token, double& value) {
  const std::string_view s = withoutPlus(token);
  if (s.empty() || s[0] == '+') return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // from_chars also reads "inf" and "nan"; isfinite refuses them.
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

// Only the opening quote is added here; what must begin with the closing one.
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

}  // namespace viewer
