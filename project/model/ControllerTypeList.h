#pragma once
// What the controller-type dialog offers: the installed controller types
// (those with at least one firmware version), or, while an old-format
// project is being converted, the one type that conversion needs; and the
// description text of a type.

#include <string>
#include <vector>

namespace project::model {

class CSteuerungsDefinition;

struct ControllerTypeEntry {
  std::string name;
  int index = -1;  // in the catalogue
};

// Conversion kind 1 offers only "KVX40", 2 only "KVX40-2"; otherwise every
// type with a firmware version, in catalogue order. A failed catalogue query
// shows 16060 and ends the list there.
std::vector<ControllerTypeEntry> ControllerTypeChoices(CSteuerungsDefinition& catalogue, int conversionKind);

// The whole file program folder + type + "/" + language prefix +
// "Beschreibung.txt": 0, or -1 (description unchanged) when it cannot be read.
int ReadTypeDescription(const std::string& programDir, const std::string& prefix, const std::string& typeName,
                        std::string& description);

}  // namespace project::model
