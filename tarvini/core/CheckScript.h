#pragma once
// The controller folder's check script: groups of three lines (a monitor
// command, the reply it must give, the error code in hexadecimal shown when
// it does not). Every line is cut at its first "//" and stripped of trailing
// white space; lines that are then empty are skipped. Leading white space
// stays part of the line.

#include <cstdint>
#include <fstream>
#include <string>

namespace tarvini {

struct CheckGroup {
  std::string command;
  std::string expectedReply;
  std::string errorCode;  // hexadecimal text as written

  // The error code as a number; 0 when it does not scan.
  std::uint32_t ErrorValue() const;
};

class CheckScript {
 public:
  enum class Next {
    Group,       // a complete group was read
    End,         // end of file before a command
    Incomplete,  // a command without its two following lines
  };

  // False when the file cannot be opened.
  bool Open(const std::string& path);
  bool IsOpen() const { return x_file.is_open(); }
  void Close();
  Next Read(CheckGroup& group);

  // A line as the script reads it: cut at "//", trailing blanks removed.
  static std::string CleanLine(std::string_view line);

 private:
  bool NextLine(std::string& line);

  std::ifstream x_file;
};

}  // namespace tarvini
