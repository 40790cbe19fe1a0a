#pragma once
// The document of the fieldbus mapping window: the bus table of the current
// controller twice (the working table that is edited and shown, and the
// table as last loaded or saved), the entry lists of its eight blocks with
// their descriptions from the definition file, and the controller folder's
// files ("bustabelle.abs", the definition file of the language, "bm.ini").

#include <array>
#include <string>

#include "fieldbus/core/BusParamLists.h"
#include "fieldbus/core/FieldbusConstants.h"
#include "records/BusTabelle.h"
#include "project/model/WindowPlacement.h"

namespace fieldbus {

// Results of CBMDoc::SaveBusTable besides the writer's positive codes.
namespace SaveResult {
inline constexpr int kSaved = 0;
inline constexpr int kCannotCreate = 1;    // the file cannot be written; the old one is kept
inline constexpr int kNothingToSave = -2;  // a bus type but no block in use: nothing written
}  // namespace SaveResult

class CBMDoc {
 public:
  // `folder`: the controller folder; `languagePrefix`: "d_" or "e_".
  CBMDoc(std::string folder, std::string languagePrefix);

  // Loads the table file and builds the working table's derived fields;
  // false when the window must not open (after the message).
  bool Open();

  // 1 when the window may open, 0 when not; messages for damaged files.
  int LoadBusTable();
  // SaveResult, or the writer's positive code; a message for each failure.
  int SaveBusTable();
  // Whether the working table's header or descriptive texts differ from the
  // saved table's; also sets the modified member.
  int IsTableModified();
  bool Modified() const { return x_modified; }

  // Replaces the sixteen lists by the entries of `table` with their names
  // from the definition file. Every block is read; DocResult::kUndescribable
  // when an entry could not be described (it is then named by its number).
  int ListsFromTable(const BusTabelle& table);
  // Writes a direction's blocks in use from the lists (at most four entries
  // each), their lengths and object lists; clears the blocks beyond.
  void TableFromLists(Direction direction, BusTabelle& table) const;
  // Zeroes the table and empties the sixteen lists.
  void ClearTable(BusTabelle& table);
  void BuildProfibusIdentifiers() { fieldbus::BuildProfibusIdentifiers(x_working); }

  // Chooses a bus type for an empty table (Interbus with its variant).
  void SetBusType(std::uint8_t type, std::uint8_t variant);

  BusTabelle& Working() { return x_working; }
  const BusTabelle& Working() const { return x_working; }
  const BusTabelle& Saved() const { return x_saved; }
  BlockLists& Lists(Direction direction, std::size_t block);
  const BlockLists& Lists(Direction direction, std::size_t block) const;

  // Window placement in "bm.ini" [NcPosWindows].
  bool ReadWindowPlacement(int number, const std::string& name, project::model::WindowPlacement& placement,
                           int& firstLine) const;
  int WriteWindowPlacement(int number, const std::string& name,
                           const project::model::WindowPlacement& placement, int firstLine) const;

  const std::string& Folder() const { return x_folder; }
  std::string DefinitionPath() const;
  std::string TablePath() const;
  std::string SettingsPath() const;

 private:
  BusTabelle x_working;
  BusTabelle x_saved;
  std::array<BlockLists, kBusBlocks> x_tx;
  std::array<BlockLists, kBusBlocks> x_rx;
  std::string x_folder;
  std::string x_language;
  bool x_modified = false;
};

// The section of the definition file for a bus type and direction; null
// for a type without one.
const char* DefinitionSection(std::uint8_t busType, Direction direction);

// Whether two tables are equal in what the window compares: the header and
// the six descriptive texts (not the block object lists).
bool SameTable(const BusTabelle& a, const BusTabelle& b);

// The table of host-order header and text bytes (as the file codec gives
// them), and back.
BusTabelle TableFromHostBytes(const std::uint8_t* header, const std::uint8_t* text);
void TableToHostBytes(const BusTabelle& table, std::uint8_t* header, std::uint8_t* text);

}  // namespace fieldbus
