#pragma once
// The command line of brixel and the result it sends back to its caller.

#include <cstdint>
#include <string>
#include <vector>

namespace brixel {

// Codes of a conversion command, sent to the caller in automatic mode.
namespace ConversionCode {
inline constexpr int kConverted = 0;
inline constexpr int kCancelled = 1;
inline constexpr int kNotVersion5 = -1;       // the project's version identifier is not of main version 5
inline constexpr int kNoVersionList = -2;     // the installed versions could not be listed
inline constexpr int kNoneNewer = -4;         // no installed version is newer than the controller's
inline constexpr int kNoneFound = -5;         // no installed version at all
inline constexpr int kConversionFailed = -6;  // UpdateFirmware failed (it showed its message)
}  // namespace ConversionCode

// dwData of the result packet.
inline constexpr std::uint32_t kConversionResultPacket = 0x03834864;

struct BrixelCommandLine {
  bool hasCaller = false;
  std::uint32_t callerHandle = 0;  // "/h:" read as "%lx"
  char language = '\0';            // "/s:"; '\0': the language dialog asks
  bool hidden = false;             // "/w:0"
  bool hasController = false;
  int controller = 0;  // "/n:", zero-based
  bool hasProject = false;
  std::string projectFile;  // "/p:", one pair of enclosing quotes removed
  bool automatic = false;   // "/f:f"

  // "/p:" and "/n:" are mandatory.
  bool Complete() const { return hasProject && hasController; }
};

// The arguments after the program's name. Each option is one argument that
// begins with the option and has at least one character after it; the
// first occurrence counts.
BrixelCommandLine ParseBrixelCommandLine(const std::vector<std::string>& arguments);

// A project file path names a "._pr" file (any letter case) in a folder.
bool IsProjectFilePath(const std::string& path);

// The packet's bytes: the code in decimal, no terminating zero.
std::string ConversionResultText(int code);
// ConversionResultCopyData: the result to the caller's window; true when it
// took the packet.
bool SendConversionResult(std::uint32_t callerHandle, int code);

}  // namespace brixel
