#pragma once
// Help on the firmware versions, brixel's help: "<program folder>KVX40/
// <prefix>Version.chm", in English when the user's language has none.

#include <string>

class QWidget;

namespace brixel::ui {

std::string VersionHelpFile(const std::string& programFolder, const std::string& languagePrefix);

// Opens its contents; when it has no pages a message over `parent` names
// the file that is missing.
void ShowVersionHelp(const std::string& programFolder, const std::string& languagePrefix, QWidget* parent);

}  // namespace brixel::ui
