#include "tarvini/core/InitCommandLine.h"

#include <string_view>

#include "platform/text/Text.h"

namespace tarvini {
namespace {

// The text after option when argument begins with it and has more.
bool optionValue(const std::string& argument, std::string_view option, std::string& value) {
  if (argument.size() <= option.size() || argument.compare(0, option.size(), option) != 0) return false;
  value = argument.substr(option.size());
  return true;
}

// The text between an opening quote and the next one (or the end).
std::string unquoted(const std::string& value) {
  if (value.front() != '"') return value;
  const auto close = value.find('"', 1);
  return value.substr(1, close == std::string::npos ? std::string::npos : close - 1);
}

struct Seen {
  std::string options;
  bool first(char option) {
    if (options.find(option) != std::string::npos) return false;
    options += option;
    return true;
  }
};

void applyArgument(const std::string& a, InitCommandLine& c, Seen& seen) {
  std::string v;
  if (optionValue(a, "/s:", v) && seen.first('s')) {
    c.language = v.front();
  } else if (optionValue(a, "/w:", v) && seen.first('w')) {
    c.hidden = v.front() == '0';
  } else if (optionValue(a, "/p:", v) && seen.first('p')) {
    c.projectFile = unquoted(v);
    c.hasProject = !c.projectFile.empty();
  } else if (optionValue(a, "/n:", v) && seen.first('n')) {
    c.controller = static_cast<int>(platform::text::toLong(v));
  } else if (optionValue(a, "/f:", v) && seen.first('f')) {
    if (v.front() == 'i') c.run = StartRun::Initialisation;
    if (v.front() == 'f') c.run = StartRun::FirmwareCheck;
  } else if (a.starts_with("/j") && seen.first('j')) {
    c.noQuestions = true;
  }
}

}  // namespace

InitCommandLine ParseInitCommandLine(const std::vector<std::string>& arguments) {
  InitCommandLine c;
  Seen seen;
  for (const auto& a : arguments) applyArgument(a, c, seen);
  if (!c.hasProject) {
    // The controller, the run and the questions belong to a named project.
    c.controller = 0;
    c.run = StartRun::None;
    c.noQuestions = false;
  }
  return c;
}

std::string LanguagePrefix(char language) { return std::string(1, language) + "_"; }

}  // namespace tarvini
