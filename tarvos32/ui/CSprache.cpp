#include "tarvos32/ui/CSprache.h"

#include "platform/dynlib/Library.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "project/model/DateiHilfe.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"

namespace shell::ui {

namespace {
constexpr std::size_t kLanguageBuffer = 257;
}

bool CSprache::LibraryInstalled(const std::string& programDir, const std::string& prefix) {
  if (prefix.empty() || !platform::fs::isPlainName(prefix)) return false;
  std::string file = platform::dynlib::sharedObjectName(prefix + "mres.dll");
  auto found = platform::fs::findExisting(programDir + file);
  return found && !platform::fs::isDirectory(*found);
}

CSprache::CSprache(std::string mainIni, const std::string& programDir) : m_mainIni(std::move(mainIni)) {
  std::string value = platform::profile::getString(m_mainIni, "Allgemeines", "Sprache",
                                                   shell::model::kProfileLeer, kLanguageBuffer);
  m_stored = value;
  if (value == shell::model::kProfileLeer || value.empty() ||
      (value != "d_" && !LibraryInstalled(programDir, value))) {
    // German is the fallback: its library is checked when it is loaded.
    shell::model::showMessage(
        shell::model::Message().literal(shell::model::formatText(kMissingIniText, {m_mainIni})));
    return;
  }
  m_prefix = value;
  m_nextPrefix = value;
}

// Writes only a change, so that a main INI the user cannot write troubles
// nobody who changed nothing; a failed write is reported, never dropped.
CSprache::~CSprache() {
  if (m_nextPrefix == m_stored) return;
  const int error = platform::profile::writeString(m_mainIni, "Allgemeines", "Sprache", m_nextPrefix);
  if (error != 0) shell::model::CDateiHilfe().ShowFileError(m_mainIni, error);
}

}  // namespace shell::ui
