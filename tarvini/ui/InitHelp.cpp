/*
 * Finds a help file and opens it, or reports why that is not possible. FindHelpFile only looks: it
 * reads the name from main.ini, tries the user's language and then English, and returns a text id
 * with the paths. ShowHelp turns an id other than 0 into a message box and otherwise passes the
 * file to the help window.
 */
#include "tarvini/ui/InitHelp.h"

#include <QWidget>

#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "tarvini/ui/TarviniUiIds.h"

namespace tarvini::ui {

namespace {
constexpr const char* kHelpFolder = "Hilfe/Allgemein/";
// Default for an absent key; a key that holds this very word counts as missing too.
constexpr const char* kMissing = "leer";
constexpr const char* kEnglish = "e_";

void show(QWidget* parent, const std::string& text) {
  platform::ui::messageBox(parent, platform::ui::fromCp1252(text), platform::ui::Buttons::Ok,
                           platform::ui::Icon::Stop);
}
}  // namespace

HelpFileLookup FindHelpFile(const std::string& programDir, const std::string& languagePrefix, int n) {
  HelpFileLookup found;
  // Joined without a separator, so programDir must end with one itself.
  const std::string folder = programDir + kHelpFolder;
  const std::string ini = folder + "main.ini";
  const std::string name =
      platform::profile::getString(ini, "CHM", "Dateiname" + std::to_string(n), kMissing);
  // A name with a folder part would lead out of the help folder.
  if (name == kMissing || name.empty() || name.find_first_of("/\\") != std::string::npos) {
    found.textId = kTextHelpKeyMissing;
    found.path = ini;
    return found;
  }
  found.path = folder + languagePrefix + name;
  if (platform::ui::helpFileExists(found.path)) return found;
  found.englishPath = folder + kEnglish + name;
  // For English both paths are the same, so a second look would find nothing new and the message
  // needs only one path.
  if (languagePrefix == kEnglish) {
    found.textId = kTextHelpEnglishMissing;
    found.path = found.englishPath;
    return found;
  }
  if (platform::ui::helpFileExists(found.englishPath)) {
    found.path = found.englishPath;
    return found;
  }
  // The path still holds the first file tried, so the message can name both.
  found.textId = kTextHelpBothMissing;
  return found;
}

void ShowHelp(const std::string& programDir, const std::string& languagePrefix, std::uint32_t context,
              QWidget* parent) {
  const HelpFileLookup found = FindHelpFile(programDir, languagePrefix, kTarviniHelpFile);
  const std::string text = platform::ui::resBytes(static_cast<std::uint32_t>(found.textId));
  switch (found.textId) {
    case 0:
      break;
    case kTextHelpBothMissing:
      return show(parent, text + "\n" + found.path + "\n" + found.englishPath);
    default:
      return show(parent, text + "\n" + found.path);
  }
  platform::ui::HelpRequest request;
  request.file = found.path;
  request.command = context != 0 ? platform::ui::kHelpContext : platform::ui::kHelpDisplayTopic;
  request.context = context;
  if (platform::ui::showHelp(request)) return;
  const std::string window = parent ? parent->windowTitle().toStdString() : std::string{};
  // The window title comes from Qt as UTF-8, while the message text is Windows-1252, so the title
  // is converted before it is filled in.
  show(parent, platform::text::fillPlaceholders(
                   platform::ui::resBytes(kTextHelpFailed),
                   {platform::text::utf8ToCp1252(window), found.path, static_cast<long long>(request.command),
                    static_cast<long long>(context)}));
}

}  // namespace tarvini::ui
