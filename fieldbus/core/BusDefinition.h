#pragma once
// The bus definition file of a controller folder (language prefix +
// "KVX-Busmanager.def", read only): per bus and direction a section with
// the entry dialog's texts, the block length limit and the range of object
// sections [PAR<n>] whose objects may be mapped; and the CANopen choice
// lists. Values are parsed with bounds; '_' in names stands for a blank.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fieldbus/core/BusParamLists.h"

namespace fieldbus {

struct BusObjektOption {
  std::int32_t value = 0;         // stored as the entry's option byte
  std::uint32_t objectValue = 0;  // the entry's value when the object has no value range
  std::string text;
};

struct BusObjektDef {
  std::uint32_t number = 0;
  std::string name;
  std::optional<std::string> secondText;
  std::int32_t fixedOrMin = 0;  // fixed value, or the smallest value entered
  std::int32_t max = 0;
  std::uint32_t base = 0;  // added to the entered value
  std::uint8_t length = 0;
  std::uint8_t axisBound = 0xFF;  // 0xFF: no axis
  std::uint8_t valueRange = 0;    // not 0: the user enters a value
  std::vector<BusObjektOption> options;
  std::uint8_t flagA = 0;
  std::uint8_t flagB = 0;
  std::uint8_t flagC = 0;

  bool hasAxis() const { return axisBound != 0xFF; }
  bool hasValueRange() const { return valueRange != 0; }
};

// The texts and numbers of one bus section.
struct BusSectionTexts {
  // Tite, PaAr, PaNu, Achs, Steu, PaNa, PaEi, Stel, Nach, FTex.
  std::string caption, objectLabel, valueLabel, optionLabel, steu, pana, paei, stel, axisLabel, footLabel;
  std::int16_t maxBlockLength = 0;  // MaxA
  long helpNumber = 0;
  std::string helpText;
};

// One line of a choice list: the text shown and the number behind it.
struct ChoiceLine {
  std::string text;
  int value = 0;
};

// What one bus section of the file gives.
struct BusDefinition {
  BusSectionTexts texts;
  std::vector<BusObjektDef> objects;
};

// The file's name check, section texts and objects. A missing file gives 0
// and no objects; otherwise DefResult::kFaulty when the name in [Allg]
// differs from the file's own name, or a key or object section is faulty.
int LoadBusDefinition(const std::string& section, const std::string& path, BusDefinition& out);
// 0, or DefResult::kFaulty when a key was faulty (reading goes on).
int ReadBusSectionTexts(const std::string& section, const std::string& path, BusSectionTexts& out);
// 0, or DefResult::kFaulty when the range or an object section is faulty;
// then no object is left in `out`.
int ReadBusObjects(const std::string& section, const std::string& path, std::vector<BusObjektDef>& out);
// The lines of a choice list; none when "Anzahl" is absent (or 255).
std::optional<std::vector<ChoiceLine>> ReadChoiceList(const std::string& section, const std::string& path);

// The object of an entry: the first in file order with its number whose
// options, value and length fit it; its position, or -1.
int FindObject(const std::vector<BusObjektDef>& objects, const BusParamRef& ref, std::uint8_t length);
// The display name of an entry of that object: its name, each matching
// option's text and the entered value, each behind three blanks.
std::string DisplayName(const BusObjektDef& object, const BusParamRef& ref);
// The name of an entry that no object describes: its number in hexadecimal.
std::string UnknownObjectName(const BusParamRef& ref);

// Gives the descriptions of a block their display names (and second
// texts) from the section's objects, in order, up to the first entry
// without an object. 0; DefResult::kFaulty when the objects cannot be read;
// DefResult::kNoObject when an entry has no object (it and the rest are
// then named by UnknownObjectName).
int DescribeEntries(const BusParamRefList& refs, BusParamDescList& descs, const std::string& section,
                    const std::string& path);
// The same on objects already read.
int DescribeEntries(const BusParamRefList& refs, BusParamDescList& descs,
                    const std::vector<BusObjektDef>& objects);

}  // namespace fieldbus
