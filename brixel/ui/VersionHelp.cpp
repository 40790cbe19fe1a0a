/*
 * Picks the help file for the user's language or the English one, and shows it or reports it
 * missing. The message names the same file that was tried.
 */
#include "brixel/ui/VersionHelp.h"

#include "brixel/ui/BrixelUiIds.h"
#include "platform/text/Text.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"

namespace brixel::ui {

namespace {
constexpr const char* kEnglish = "e_";
std::string fileOf(const std::string& programFolder, const std::string& prefix) {
  // The folder must end in a slash: "/prog/" and "e_" give "/prog/KVX40/e_Version.chm".
  return programFolder + "KVX40/" + prefix + "Version.chm";
}
}  // namespace

std::string VersionHelpFile(const std::string& programFolder, const std::string& languagePrefix) {
  const std::string own = fileOf(programFolder, languagePrefix);
  // English is returned unchecked, as there is nothing further to fall back to.
  if (languagePrefix == kEnglish || platform::ui::helpFileExists(own)) return own;
  const std::string english = fileOf(programFolder, kEnglish);
  // When both are missing, the user's own file is the one named.
  return platform::ui::helpFileExists(english) ? english : own;
}

void ShowVersionHelp(const std::string& programFolder, const std::string& languagePrefix, QWidget* parent) {
  const std::string file = VersionHelpFile(programFolder, languagePrefix);
  if (platform::ui::showHelp({file})) return;
  platform::ui::messageBox(parent,
                           platform::ui::fromCp1252(platform::text::fillPlaceholders(
                               platform::ui::resBytes(kTextHelpMissing), {file})),
                           platform::ui::Buttons::Ok, platform::ui::Icon::Stop);
}

}  // namespace brixel::ui
