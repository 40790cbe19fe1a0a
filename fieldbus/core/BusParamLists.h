#pragma once
// The mapped objects of one block while a table is edited: two parallel
// lists, element k of both describing entry k. The references hold what
// goes into the table; the descriptions what the definition file says of
// the object (its display name, second text, length, axis and flags).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/BusTabelle.h"

namespace fieldbus {

struct BusParamRef {
  std::uint32_t objectNumber = 0;
  std::uint32_t objectValue = 0;
  std::int8_t optionValue = -1;  // -1: the object has no options
};

// Value fields that the entry dialog marks as unused.
inline constexpr std::int32_t kUnusedValueField = -10000;
inline constexpr std::size_t kValueFields = 10;

struct BusParamDesc {
  std::optional<std::string> displayName;
  std::optional<std::string> secondText;
  std::int32_t valueFields[kValueFields] = {};
  std::uint8_t length = 0;  // bytes
  std::int8_t axis = -1;    // -1: none
  std::uint8_t flagA = 0;
  std::uint8_t flagC = 0;
};

using BusParamRefList = std::vector<BusParamRef>;
using BusParamDescList = std::vector<BusParamDesc>;

// The lists of one block.
struct BlockLists {
  BusParamRefList refs;
  BusParamDescList descs;
  void clear() {
    refs.clear();
    descs.clear();
  }
};

// Copies of a block's lists for a dialog to work on.
BusParamRefList CopyBusParamRefList(const BusParamRefList& refs);
BusParamDescList CopyBusParamDescList(const BusParamDescList& descs);

// "  (.d)" behind an entry with an axis of 0 or more; empty otherwise.
std::string AxisSuffix(std::int8_t axis);
// One list-box item per description: the display name and its axis suffix.
std::vector<std::string> ObjectListItems(const BusParamDescList& descs);
// The block's object list: the items separated by ',' and ended by ';',
// cut at a whole item (with its ';') so that it fits the 255 bytes of its
// field; empty for no entries.
std::string BlockObjectList(const BusParamDescList& descs);

// Rebuilds header bytes 14 to 83 of a Profibus-DP table from its blocks in
// use: one identifier per transmit entry, then per receive entry, then the
// transmit and receive data lengths.
void BuildProfibusIdentifiers(BusTabelle& table);

}  // namespace fieldbus
