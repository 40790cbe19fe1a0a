#pragma once
// The user-interface language: a prefix ("d_", "e_") kept in the main INI
// [Allgemeines] Sprache. Read at start-up, the next start's prefix written
// back when the object goes at shut-down. No widgets.

#include <string>

namespace tarvos32::ui {

class CSprache {
 public:
  // Reads the language of mainIni. A missing value shows 18022, one that
  // names no installed language library in programDir names the missing
  // library; both keep "d_".
  CSprache(std::string mainIni, const std::string& programDir);
  ~CSprache();
  CSprache(const CSprache&) = delete;
  CSprache& operator=(const CSprache&) = delete;

  const std::string& prefix() const { return m_prefix; }
  const std::string& nextPrefix() const { return m_nextPrefix; }
  void setNextPrefix(const std::string& prefix) { m_nextPrefix = prefix; }

  // True when "<programDir><prefix>mres.dll" is installed.
  static bool LibraryInstalled(const std::string& programDir, const std::string& prefix);
  // "Error DLL " and the path of the missing library, and that German is used.
  static std::string MissingLibraryText(const std::string& programDir, const std::string& prefix);

 private:
  std::string m_mainIni;
  std::string m_stored;  // the value as it stands in the main INI
  std::string m_prefix = "d_";
  std::string m_nextPrefix = "d_";
};

// The program's own text for a missing main INI, shown before any language
// library is loaded.
inline constexpr const char* kMissingIniText = "Error \n\nIni file \"%s\" does not exist.";
// The program's own text for a language library that is not installed.
inline constexpr const char* kMissingLibraryText = "Error DLL ";
inline constexpr const char* kGermanFallbackText = "\n\nThe German texts are used.";

}  // namespace tarvos32::ui
