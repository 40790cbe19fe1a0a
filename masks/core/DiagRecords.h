#pragma once
// The records of the diagnostics and recording lists: a list is a parameter
// reference (AufzeichnungsKanalDef) and its description per entry, the
// catalogue entries of the diagnosis definition file and the user texts of
// "dg.txt". Texts are Windows-1252 bytes as stored.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "iflib/contract/ProtoBuilders.h"
#include "records/AufzeichnungsKanalDef.h"

namespace masks::diag {

// The ten layout values of a description, in file order.
enum LayoutValue : int {
  kNameX,
  kNameY,
  kNameW,
  kNameH,
  kValueW,
  kValueH,
  kUnitX,
  kUnitY,
  kUnitW,
  kUnitH,
  kLayoutCount
};

struct ParaBeschreibung {
  std::optional<std::string> name;  // null until resolved; at most 60 bytes
  std::optional<std::string> unit;  // the catalogue entry's second text, or none
  int layout[kLayoutCount] = {-10000, -10000, -10000, -10000, -10000, -10000, -10000, -10000, -10000, -10000};
  std::uint8_t digits = 255;    // 255: not applicable
  std::uint8_t decimals = 255;  // 255: not applicable
  std::uint8_t writable = 0;
  std::uint8_t colour = 0;  // 0 green, 1 red, 2 blue, 3 yellow

  int& at(LayoutValue v) { return layout[v]; }
  int at(LayoutValue v) const { return layout[v]; }
};

struct BusObjektOption {
  std::int32_t value = 0;   // the axis the option stands for
  std::int32_t number = 0;  // variable number of a plain entry for this option
  std::string text;
};

struct BusObjektDef {
  std::uint32_t identifier = 0;
  std::string name;
  std::optional<std::string> secondText;
  std::int32_t low = 0;   // number of a plain entry, or lowest index
  std::int32_t high = 0;  // highest index
  std::int32_t base = 0;  // number of index 0 of an array entry
  std::uint8_t maxDigits = 255;
  std::uint8_t maxDecimals = 255;
  std::uint8_t isArray = 0;
  std::vector<BusObjektOption> options;
  std::uint8_t writable = 0;
  std::uint8_t attribute = 0;
  std::uint8_t colour = 0;
};

struct DgTextEintrag {
  std::uint32_t identifier = 0;
  std::uint32_t number = 0;
  std::int8_t axis = -1;
  std::int8_t useCount = 0;
  std::string text;
  std::optional<std::string> unit;
};

// Labels of one catalogue section: the dialog caption, nine field labels
// (PaAr, PaNu, Achs, Steu, PaNa, PaEi, Stel, Nach, FTex), the entry limit and
// the help file key with its context offset.
struct CatalogueLabels {
  std::string caption;
  std::string fields[9];
  int maxEntries = 0;
  std::string helpFile;
  long helpOffset = 0;
};

// A list: entry i of `refs` belongs to entry i of `descs`. The reads of the
// link write into `refs`, so a running request keeps pointers to them: a list
// is changed only while its monitoring is stopped.
struct ParamListe {
  std::vector<AufzeichnungsKanalDef> refs;
  std::vector<ParaBeschreibung> descs;

  std::size_t size() const { return refs.size(); }
  bool empty() const { return refs.empty(); }
  void clear() {
    refs.clear();
    descs.clear();
  }
  void append(const AufzeichnungsKanalDef& r, const ParaBeschreibung& d) {
    refs.push_back(r);
    descs.push_back(d);
  }
  void removeAt(std::size_t i);
  // The references as the link's requests take them.
  iflib::ProtoKanalListe kanalListe();
};

// The entry's identity: identifier, axis and number.
bool sameKey(const AufzeichnungsKanalDef& a, const AufzeichnungsKanalDef& b);

// The name of a reference after the catalogue: the entry's name, three blanks
// and the option text of every option with the reference's axis, and for an
// array entry three blanks and the index.
std::string catalogueName(const BusObjektDef& entry, const AufzeichnungsKanalDef& ref);

// First entry in file order with the reference's identifier that matches its
// axis and number; -1 when none.
int findCatalogueEntry(const std::vector<BusObjektDef>& catalogue, std::uint32_t identifier, std::int8_t axis,
                       std::uint32_t number);

// Copies of a list's references (CopyParamRefList) and descriptions
// (CopyParamDescList, strings duplicated).
std::vector<AufzeichnungsKanalDef> CopyParamRefList(const std::vector<AufzeichnungsKanalDef>& refs);
std::vector<ParaBeschreibung> CopyParamDescList(const std::vector<ParaBeschreibung>& descs);

// Sorts an I/O list by identifier (unsigned), axis (signed) and number, keeping
// each description with its reference (SortEAList).
void SortEAList(ParamListe& list);

}  // namespace masks::diag

namespace masks::diag {

// Gives each flag of an I/O list (sorted by identifier, axis and number) its
// word slot and bit mask: slot 0 is the output switch state; a new word per
// group of 32 flag numbers of one identifier and axis. Returns the number of
// words (0 for an empty list). Flag numbers start at 1.
std::size_t BuildEAWords(ParamListe& list);
// A flag word of the read buffer as its bytes came in (most significant first).
std::uint32_t WireWord(std::uint32_t raw);

}  // namespace masks::diag
