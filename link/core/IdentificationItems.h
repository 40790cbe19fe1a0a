#pragma once
// The items of a controller's identification text: "@a" and the answering
// station, then "@", a key letter (with a slot number for "n" and "z") and
// the value up to the next "@" or the end. Keys are compared with their
// letter case ("i" and "I" are different items). Values stay Windows-1252.

#include <string>
#include <string_view>

namespace ctrllink {

// The first "@" followed by `key` anywhere in the text: IdentItem::kFound
// with its value, kAbsent, or kEmpty (value empty) for an item without one.
int GetIdentItem(std::string_view identification, std::string_view key, std::string& value);

// As GetIdentItem, with the value cut at trailing blanks (the type, version,
// date identifier and folder name items).
int GetTrimmedIdentItem(std::string_view identification, std::string_view key, std::string& value);

}  // namespace ctrllink
