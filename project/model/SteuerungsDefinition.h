#pragma once
// The controller-type catalogue "alldef.ini" of the program folder: built
// from "Basisalldef.ini" and one "Steuerung.ini" per type folder when it is
// missing, then read once. A program folder that cannot be written (an
// installed suite) keeps no catalogue of ours: it is then built at every
// start into the user's data folder (<data>/Zandrel/Suite/alldef.ini), so it
// always follows the type folders installed. Queries return 0, -1 for a bad type index and -2
// for a bad list index.

#include <string>
#include <vector>

#include "project/model/SteuerungsTyp.h"

namespace project::model {

// Results of the catalogue functions of CSteuerungsDefinition; 0 is success.
// The reading codes from kBadFirmwareLine on (-6 and below) concern one type
// section, whose number the failure message adds.
namespace CatalogueResult {
inline constexpr int kOk = 0;
// Queries.
inline constexpr int kBadTypeIndex = -1;  // no type n (also: no language i)
inline constexpr int kBadListIndex = -2;  // no entry i in the type's list
// BuildAllDefIni.
inline constexpr int kNoBaseFile = -1;          // "Basisalldef.ini" cannot be opened
inline constexpr int kCannotCreate = -2;        // "alldef.ini" cannot be created
inline constexpr int kTypeFileUnreadable = -3;  // a "Steuerung.ini" cannot be opened
// ReadAllDefIni.
inline constexpr int kNoPcSwVersion = -2;        // "PC-SW-Version" missing (also: no "alldef.ini")
inline constexpr int kBadLanguage = -4;          // a "Sprache" value without name and code
inline constexpr int kSectionFailures = -6;      // from here down: a failure inside a type section
inline constexpr int kBadMdPrograms = -7;        // "AnzahlAchsMDProg" without count and stem
inline constexpr int kBadConnectionLine = -8;    // "COM" cannot be parsed
inline constexpr int kEmptyDiagnosis = -10;      // "DefDiagnose" empty
inline constexpr int kFirmwareScanFailed = -11;  // the firmware-version scan failed
inline constexpr int kNoLanguages = -14;         // "Sprachanzahl" below 1 or missing
inline constexpr int kNoOrderNumbers = -15;      // "AnzahlBestell" below 1 or missing
inline constexpr int kCanBaudrateMissing = -16;  // a numbered "CANBaudrate" key missing
inline constexpr int kNoIdentifierKind = -17;    // "Steuerungskennungstyp" missing
inline constexpr int kNoFirmwareMenu = -18;      // "Firmwaremenu" missing
// Our own: a count announces more entries than its section holds keys.
inline constexpr int kCountBeyondSection = -19;
}  // namespace CatalogueResult

class CSteuerungsDefinition {
 public:
  // An empty catalogue (nothing read).
  CSteuerungsDefinition() = default;
  // Builds when needed and reads the catalogue of programDir; ErrorState()
  // is 3 when either failed (the failure has been shown).
  CSteuerungsDefinition(const std::string& programDir, const std::string& sprache);
  virtual ~CSteuerungsDefinition() = default;

  int BuildAllDefIni();
  // Where the catalogue is read: set by BuildAllDefIni.
  const std::string& CataloguePath() const { return m_cataloguePath; }
  // 1 read, 0 failed (shown).
  int ReadAllDefIni();
  int ErrorState() const { return m_errorState; }
  // The code of the last reading failure (0 none).
  int LastReadCode() const { return m_readCode; }

  int GetPCSWVersion(std::string& version) const;
  int GetSprachanzahl() const { return static_cast<int>(m_sprachen.size()); }
  int GetSprache(int i, std::string& name, std::string& code) const;
  int GetTypAnzahl() const { return static_cast<int>(m_typen.size()); }
  int GetMaxHWAnzahl() const { return m_maxHw; }
  int GetTypName(int n, std::string& name);
  int FindTyp(const std::string& name) const;
  int GetNcProgramme(int n, int& count, std::string& stem, std::string& xStem);
  int GetMdProgramme(int n, int& count, std::string& stem, std::string& xStem);
  int GetDefaultVerbindung(int n, Verbindung& connection);
  int GetDefDiagnose(int n, std::string& name);
  int GetFirmwareAnzahl(int n, int& count);
  int GetFirmwareVersion(int n, int i, std::string& version);
  int GetBestellAnzahl(int n, int& count);
  int GetBestellnummer(int n, int i, std::string& number);
  int GetCANBaudrateAnzahl(int n, int& count);
  int GetCANBaudrate(int n, int i, std::string& rate);
  int GetAktuelleCANBaudrate(int n, int& position);
  int GetNCHidden(int n, std::string& text);
  int GetNCHiddenAktiv(int n, std::string& text);
  int GetSteuerungskennungstyp(int n, int& kind);
  int GetFirmwaremenu(int n, int& value);

  void SetProgramDir(const std::string& programDir);
  void SetSprache(const std::string& sprache) { m_sprache = sprache; }

 private:
  const SteuerungsTyp* select(int n);
  std::string prefixed(const std::string& stem) const;
  void reportReadFailure(int code, int section) const;

  std::string m_programDir;  // ends in '/'
  std::string m_cataloguePath;
  std::string m_sprache = "d_";
  std::vector<Sprache> m_sprachen;
  int m_maxHw = 0;
  std::string m_pcSwVersion;
  const SteuerungsTyp* m_current = nullptr;
  std::vector<SteuerungsTyp> m_typen;
  int m_errorState = 0;
  int m_readCode = 0;
};

}  // namespace project::model
