#include "tarvos32/ui/CSprache.h"

#include "platform/dynlib/Library.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "project/model/DateiHilfe.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"

namespace tarvos32::ui {

namespace {
constexpr std::size_t kLanguageBuffer = 257;
}

bool CSprache::LibraryInstalled(const std::string& programDir, const std::string& prefix) {
  if (prefix.empty() || !platform::fs::isPlainName(prefix)) return false;
  std::string file = platform::dynlib::sharedObjectName(prefix + "mres.dll");
  auto found = platform::fs::findExisting(programDir + file);
  return found && !platform::fs::isDirectory(*found);
}

// The library's path as loading it would form it; a prefix that is no
// plain name stands as given.
std::string CSprache::MissingLibraryText(const std::string& programDir, const std::string& prefix) {
  const std::string name = prefix + "mres.dll";
  const std::string path =
      platform::fs::isPlainName(prefix) ? programDir + platform::dynlib::sharedObjectName(name) : name;
  return kMissingLibraryText + path + kGermanFallbackText;
}

CSprache::CSprache(std::string mainIni, const std::string& programDir) : m_mainIni(std::move(mainIni)) {
  std::string value = platform::profile::getString(m_mainIni, "Allgemeines", "Sprache",
                                                   project::model::kProfileLeer, kLanguageBuffer);
  m_stored = value;
  if (value == project::model::kProfileLeer || value.empty()) {
    project::model::showMessage(
        project::model::Message().literal(project::model::formatText(kMissingIniText, {m_mainIni})));
    return;
  }
  // German is the fallback (its library is checked when it is loaded); the
  // user's choice stays for a start that finds its library.
  if (value != "d_" && !LibraryInstalled(programDir, value)) {
    project::model::showMessage(project::model::Message().literal(MissingLibraryText(programDir, value)));
    m_nextPrefix = value;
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
  if (error != 0) project::model::CDateiHilfe().ShowFileError(m_mainIni, error);
}

}  // namespace tarvos32::ui
