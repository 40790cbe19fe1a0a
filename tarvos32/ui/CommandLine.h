#pragma once
// The command line of tarvos32: a project to open and settings to apply to
// one of its controllers before it opens. Options are looked for per
// argument: an argument is an option when it starts with a known option name
// ("/p:", "/s:", ...); anything else is part of a bare project path. No widgets.

#include <string>
#include <vector>

namespace tarvos32::ui {

// What the parsing writes into the application object.
class CommandLineHost {
 public:
  virtual ~CommandLineHost() = default;
  virtual int SetProjectFile(const std::string& path) = 0;
  virtual std::string GetProjectFile() const = 0;
  virtual std::string GetProjectDir() const = 0;  // ends in '/'
  virtual void SetCommandLineController(int index) = 0;
  virtual void SetMainWindowRect(int left, int top, int width, int height) = 0;
};

inline constexpr int kMaxFolderNameChars = 30;
inline constexpr int kMaxAddress = 126;
inline constexpr int kMaxComPort = 128;

// 1 when the option is absent or has a usable value, 0 when it is present
// with an empty value or an unclosed quote.
int GetCommandLineOption(const std::vector<std::string>& args, const std::string& name, std::string& value,
                         int& present);

// 1 when the command line is valid; every problem has been shown.
int ParseCommandLineOptions(const std::vector<std::string>& args, int& maximise, int& projectOnCommandLine,
                            CommandLineHost& host);

// 0 done or nothing to do, 1 name too long, 2 target exists, 3 move failed
// (also for a name that is not a single plain folder name).
int RenameControllerFolder(const std::string& newName, int controller, CommandLineHost& host);

}  // namespace tarvos32::ui
