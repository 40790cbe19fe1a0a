/*
 * Reads the check script in order and hands it out group by group: Read asks NextLine for lines,
 * and NextLine skips those CleanLine leaves empty. The open stream is the only state, so its
 * position carries over between calls.
 */
#include "tarvini/core/CheckScript.h"

#include "platform/text/Text.h"

namespace tarvini {

std::uint32_t CheckGroup::ErrorValue() const {
  std::uint32_t value = 0;
  return platform::text::scanHex32(errorCode, value) ? value : 0;
}

bool CheckScript::Open(const std::string& path) {
  Close();
  x_file.open(path, std::ios::in | std::ios::binary);
  return x_file.is_open();
}

void CheckScript::Close() {
  if (x_file.is_open()) x_file.close();
  // Reading to the end leaves the stream in a failed state, which is cleared for the next Open.
  x_file.clear();
}

std::string CheckScript::CleanLine(std::string_view line) {
  if (const std::size_t comment = line.find("//"); comment != std::string_view::npos)
    line = line.substr(0, comment);
  std::size_t end = line.size();
  while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r' ||
                     line[end - 1] == '\n' || line[end - 1] == '\v' || line[end - 1] == '\f'))
    --end;
  return std::string(line.substr(0, end));
}

bool CheckScript::NextLine(std::string& line) {
  std::string raw;
  while (std::getline(x_file, raw)) {
    line = CleanLine(raw);
    if (!line.empty()) return true;
  }
  return false;
}

CheckScript::Next CheckScript::Read(CheckGroup& group) {
  // A file that is not open also reads as End. Four usable lines give one Group, then Incomplete.
  if (!x_file.is_open() || !NextLine(group.command)) return Next::End;
  if (!NextLine(group.expectedReply) || !NextLine(group.errorCode)) return Next::Incomplete;
  return Next::Group;
}

}  // namespace tarvini
