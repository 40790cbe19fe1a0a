#pragma once
// F1 in tarvini: help file n is "Dateiname<n>" under [CHM] of the program
// folder's "Hilfe/Allgemein/main.ini"; it is taken in the user's language
// and, for another language than English, in English when that is missing.
// Dialogs ask for their template's topic (0x20000 + id).

#include <cstdint>
#include <string>

class QWidget;

namespace tarvini::ui {

struct HelpFileLookup {
  int textId = 0;    // 0 found; else the message: key missing, English missing, both missing
  std::string path;  // the help file found, or the first path tried (main.ini for a missing key)
  std::string englishPath;
};

HelpFileLookup FindHelpFile(const std::string& programDir, const std::string& languagePrefix, int n);

// Shows tarvini's help file at `context` (0: its default topic); the messages of the
// lookup or a failed call go to message boxes over `parent`.
void ShowHelp(const std::string& programDir, const std::string& languagePrefix, std::uint32_t context,
              QWidget* parent);

}  // namespace tarvini::ui
