#pragma once
// Tokens of a text recording file: runs of characters other than blank, CR
// and LF. A token must be followed by one of those; the file's end right
// after a token, or no token left, is "Das Dateiende ist erreicht.".

#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/core/RecordingErrors.h"

namespace viewer {

class GraTokenizer {
 public:
  explicit GraTokenizer(std::string_view text) : text_(text) {}

  std::string_view next();
  void expect(std::string_view keyword, const char* message);
  std::int32_t nextInt();
  double nextDouble();
  // Whether at least count tokens are left, without consuming them.
  bool hasTokens(std::uint64_t count) const;

  static bool parseInt(std::string_view token, std::int32_t& value);
  static bool parseDouble(std::string_view token, double& value);
  // The platform's number conversion error for a token.
  static RecordingError conversionError(std::string_view token, const char* what);

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace viewer
