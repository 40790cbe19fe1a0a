/*
 * Turns the arguments into a BrixelCommandLine and sends a conversion's code back to the caller.
 * Each argument is matched against the known options; unknown ones, options without a value and
 * repeats are skipped silently. Whether the mandatory options are there is left to Complete().
 */
#include "brixel/core/BrixelCommandLine.h"

#include <string_view>

#include "platform/copydata/CopyData.h"
#include "platform/text/Text.h"

namespace brixel {
namespace {

// The text after option when argument begins with it and has more.
bool optionValue(const std::string& argument, std::string_view option, std::string& value) {
  // The <= refuses a bare option such as "/n:", so a value has at least one character and
  // v.front() is valid below.
  if (argument.size() <= option.size() || argument.compare(0, option.size(), option) != 0) return false;
  value = argument.substr(option.size());
  return true;
}

std::string unquoted(const std::string& value) {
  if (value.empty() || value.front() != '"') return value;
  const auto close = value.find('"', 1);
  // Text after the closing quote is dropped: "a b"c gives a b. Without a closing quote, everything
  // after the first one is kept.
  return value.substr(1, close == std::string::npos ? std::string::npos : close - 1);
}

void applyArgument(const std::string& a, BrixelCommandLine& c, std::string& seen) {
  std::string v;
  // Runs only after optionValue has matched, so a bare "/n:" does not use up the option and a
  // later "/n:2" still counts.
  const auto first = [&seen](char option) {
    if (seen.find(option) != std::string::npos) return false;
    seen += option;
    return true;
  };
  if (optionValue(a, "/h:", v) && first('h')) {
    // A value that is not read as hex leaves hasCaller false, and no result is sent.
    c.hasCaller = platform::text::scanHex32(v, c.callerHandle);
  } else if (optionValue(a, "/s:", v) && first('s')) {
    c.language = v.front();
  } else if (optionValue(a, "/w:", v) && first('w')) {
    c.hidden = v.front() == '0';
  } else if (optionValue(a, "/n:", v) && first('n')) {
    c.hasController = true;
    c.controller = static_cast<int>(platform::text::toLong(v));
  } else if (optionValue(a, "/p:", v) && first('p')) {
    c.projectFile = unquoted(v);
    c.hasProject = !c.projectFile.empty();
  } else if (optionValue(a, "/f:", v) && first('f')) {
    c.automatic = v.front() == 'f';
  }
}

}  // namespace

BrixelCommandLine ParseBrixelCommandLine(const std::vector<std::string>& arguments) {
  BrixelCommandLine c;
  std::string seen;
  for (const auto& a : arguments) applyArgument(a, c, seen);
  return c;
}

bool IsProjectFilePath(const std::string& path) {
  constexpr std::string_view kExtension = "._pr";
  // "Demo._pr" is refused for lack of a folder, while "a/Demo._PR" passes.
  if (path.size() <= kExtension.size() || path.find_first_of("/\\") == std::string::npos) return false;
  return platform::text::equalsNoCase(std::string_view(path).substr(path.size() - kExtension.size()),
                                      kExtension);
}

std::string ConversionResultText(int code) { return std::to_string(code); }

bool SendConversionResult(std::uint32_t callerHandle, int code) {
  return platform::copydata::Send(callerHandle, kConversionResultPacket, ConversionResultText(code)) ==
         platform::copydata::SendResult::Delivered;
}

}  // namespace brixel
