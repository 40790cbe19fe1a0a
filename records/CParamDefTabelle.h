#pragma once
// The parameter definitions of one definition file (machine data of an axis
// or the R-parameters of an NC program), keyed by the low 16 bits of the
// parameter number, in file order, with an index by parameter group. Reads
// and writes the definition file in both layouts (13 lines per record in old
// files, 15 in new ones; always written new) and its language text files.
// No Qt: the interface libraries and the companion programs carry it too.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records/ParamDefEintrag.h"

class LineCursor;

// Parameter numbers a table keeps when it is loaded in part.
using ParamNumberSet = std::set<std::uint16_t>;

class CParamDefTabelle {
 public:
  CParamDefTabelle();
  ~CParamDefTabelle();
  CParamDefTabelle(CParamDefTabelle&&) noexcept;
  CParamDefTabelle& operator=(CParamDefTabelle&&) noexcept;
  CParamDefTabelle(const CParamDefTabelle&) = delete;
  CParamDefTabelle& operator=(const CParamDefTabelle&) = delete;

  // Frees every record and empties all maps and lists.
  void RemoveAll();

  // 0, or a code of ParamDefConstants.h (kLoad...). Records read before an
  // error stay in the table.
  int Load(const std::string& path);
  // 0, -1 cannot be written, -2 a record of a filtered table is missing from
  // the file, or the code of loading the full file (filtered table).
  int Save(const std::string& path);
  // The definition file as Save writes it, for a table loaded whole (a
  // caller that writes it together with other files).
  std::string FileBytes();
  // The record count the file's header announces; 0 when it cannot be read.
  static int CountDefinitionLines(const std::string& path);

  // Adds a copy of source (its parameter number is the key) or a new record
  // with defaults; returns its position, the existing record's position when
  // the key is taken, or -1 out of memory.
  int Add(const ParamDefEintrag* source, std::int32_t paramNumber, const char* idText);
  void Remove(std::int32_t paramNumber, const char* idText);
  ParamDefEintrag* Find(std::int32_t paramNumber, const char* idText = nullptr);
  const ParamDefEintrag* Find(std::int32_t paramNumber, const char* idText = nullptr) const;
  // 0, or 1 when a key of the key list has no record.
  int BuildGroupIndex();
  // The records in key-list order; empty when any key has no record. Valid
  // until the next call or change of the table.
  const std::vector<ParamDefEintrag*>& GetInFileOrder();
  // A deep copy: the destination gets its own copy of an "ST" source's buffer.
  static void CopyRecord(ParamDefEintrag& destination, const ParamDefEintrag& source);

  // Language text files beside the definition file (ParamDefTextFile.cpp).
  // The text file's path: the language prefix before the file name, the
  // extension "md" becomes "txm", "fhr" becomes "txf"; -1 for any other.
  static int TextFilePath(const std::string& definitionPath, const std::string& languagePrefix,
                          std::string& textPath);
  int LoadTextFile(const std::string& definitionPath, const std::string& languagePrefix);
  int ExportTextFile(const std::string& definitionPath, const std::string& languagePrefix);

  std::int32_t GetLastIndex() const { return lastIndex; }
  const std::string& GetVersion() const { return version; }
  const std::vector<std::uint16_t>& GetKeyList() const { return keyList; }
  const std::vector<std::uint16_t>& GetGroupList() const { return groupList; }
  const std::map<std::uint16_t, std::vector<std::uint16_t>>& GetGroupMap() const { return groupMap; }
  const std::vector<const char*>& GetTextList() const { return textList; }
  std::vector<std::string>& GetStringList() { return stringList; }
  // The filter belongs to the caller and must outlive the next Load.
  void SetFilter(const ParamNumberSet* keys) { filter = keys; }
  const ParamNumberSet* GetFilter() const { return filter; }

 private:
  int ReadHeader(LineCursor& lines, long long& last);
  int ReadRecords(LineCursor& lines, long long last, bool newLayout);
  int ReadRecord(LineCursor& lines, bool newLayout, ParamDefEintrag& record, bool& kept);
  void Append(std::unique_ptr<ParamDefEintrag> record);
  void EnterGroup(std::uint16_t groupNumber, std::uint16_t position);
  int SaveFiltered(const std::string& path);
  std::string Serialize() const;
  void ClearRecords();

  std::int32_t lastIndex = -1;
  std::unordered_map<std::uint16_t, std::unique_ptr<ParamDefEintrag>> records;
  std::vector<std::uint16_t> keyList;
  std::vector<std::uint16_t> groupList;
  std::vector<const char*> textList;
  std::string version;
  std::vector<std::string> stringList;
  std::map<std::uint16_t, std::vector<std::uint16_t>> groupMap;
  const ParamNumberSet* filter = nullptr;
  std::vector<ParamDefEintrag*> ordered;
};
