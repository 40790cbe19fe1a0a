#pragma once
// The language texts of an NC program's R-parameter definitions: the text
// file of every language beside the definition file ("d_1k4.txf",
// "e_1k4.txf"), read whole when the program opens, so that a save writes each
// file back with the texts it held. The user-interface language's texts live
// in the table's records (the definition dialog changes them); every other
// language's are written as they were read, and a definition new to the table
// gets the table's texts there. A text file that could not be read whole is
// never written again. No Qt.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "records/ParamDefTextEntries.h"

class CParamDefTabelle;

namespace nc {

class NcDefinitionTexts {
 public:
  struct File {
    std::string path;
    std::string bytes;
  };

  // Reads the text files of every language beside definitionPath and puts
  // the texts of uiPrefix ("d_", "e_") into the table's records.
  void Load(const std::string& definitionPath, const std::string& uiPrefix, CParamDefTabelle& table);
  // The text files a save of table writes: the user-interface language's
  // (made when it is missing) and every other language's that was read whole.
  std::vector<File> Files(const CParamDefTabelle& table);
  // The files of the last Files() were written: the next save starts from them.
  void Saved();

 private:
  struct Language {
    std::string prefix;
    std::string path;
    bool whole = true;
    std::map<std::int32_t, ParamDefTextEntry> entries;  // as the file holds them
  };
  std::vector<ParamDefTextEntry> EntriesFor(const Language& language, const CParamDefTabelle& table) const;

  std::string x_uiPrefix;
  std::vector<Language> x_languages;
  std::vector<std::vector<ParamDefTextEntry>> x_pending;
};

}  // namespace nc
