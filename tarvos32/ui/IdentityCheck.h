#pragma once
// Judging a connected controller's identification against the project's
// record of it. No widgets: the project view asks, then refuses or accepts
// the connection.

#include <string>
#include <string_view>

namespace tarvos32::ui {

// Finds the first "@" followed by `letter` in the identification text; the
// value runs to the next "@" or the end. 0 found, -1 no such field, -2 the
// field is there but empty.
int GetKennungField(std::string_view text, char letter, std::string& value);
// The same for a key of any length ("n1", "z1").
int GetIdentItem(std::string_view text, std::string_view key, std::string& value);

// What the project file says about the controller.
struct IdentityRecord {
  std::string swVersion;      // "SW-VersionsNr."
  std::string hauptvers;      // "Hauptvers"
  std::string datumskennung;  // "Datumskennung"
  std::string steuerungstyp;  // "Steuerungstyp"
};

enum class IdentityVerdict {
  Accept,
  Mismatch,     // the controller is not the one of the record
  NoDateField,  // the controller carries no date identifier ("p")
};

// `afterReset`: the project view's reset flag; a controller without date
// identifier is then taken as it is.
IdentityVerdict JudgeIdentification(std::string_view text, const IdentityRecord& record, bool afterReset);

}  // namespace tarvos32::ui
