#pragma once
// The NC programs of the current controller, one slot per program: slot 0
// the controller's general program, slot i the program of axis i. Every file
// of a slot is named from the stem of its source, the name before the last
// '.' ("a.b.ncp" gives "a.b"; "PROG" stays "PROG"). No Qt.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace project::model {
class CProjKonfig;
}

namespace nc {

struct NcProgramEntry {
  std::string source;       // as the project names it, e.g. "1k4.ncp"
  std::string title;        // text 16036, or text 16035 and the slot number
  std::string codeFile;     // stem + ".cod"
  std::string textFile;     // language prefix + stem + ".txf"
  std::string archiveFile;  // stem + ".zip"
  std::string rParamFile;   // stem + ".fhr"
  std::string folder;       // the controller folder, with its separator
  int slot = -1;            // -1: the slot has no active program
};

// A file of the program's controller folder as it stands there, whatever the
// letter case of its name (the compiler names new files in upper case).
std::string fileInFolder(const NcProgramEntry& entry, const std::string& name);

class NcProgramTable {
 public:
  struct Texts {
    std::string axis;     // text 16035
    std::string general;  // text 16036
  };
  // The program of slot i: above 0 when it is active, its name in name.
  using ProgramOf = std::function<int(int slot, std::string& name)>;

  static std::string stem(const std::string& fileName);

  void build(int axisCount, const ProgramOf& programOf, const std::string& folder,
             const std::string& languagePrefix, const Texts& texts);
  // From the project configuration's current controller (no slot without one).
  void build(const project::model::CProjKonfig& project, const std::string& controllerFolder,
             const std::string& languagePrefix, const Texts& texts);

  int slotCount() const { return static_cast<int>(entries_.size()); }
  // The slot's program; nothing for a slot without one or outside the table.
  std::optional<NcProgramEntry> program(int slot) const;

 private:
  std::vector<NcProgramEntry> entries_;
};

}  // namespace nc
