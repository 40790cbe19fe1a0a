#pragma once
// The controller-type catalogue "alldef.ini" of the program folder: built
// from "Basisalldef.ini" and one "Steuerung.ini" per type folder when it is
// missing, then read once. Queries return 0, -1 for a bad type index and -2
// for a bad list index.

#include <string>
#include <vector>

#include "shell/model/SteuerungsTyp.h"

namespace shell::model {

class CSteuerungsDefinition {
 public:
  // An empty catalogue (nothing read).
  CSteuerungsDefinition() = default;
  // Builds when needed and reads the catalogue of programDir; ErrorState()
  // is 3 when either failed (the failure has been shown).
  CSteuerungsDefinition(const std::string& programDir, const std::string& sprache);
  virtual ~CSteuerungsDefinition() = default;

  int BuildAllDefIni();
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
  std::string m_sprache = "d_";
  std::vector<Sprache> m_sprachen;
  int m_maxHw = 0;
  std::string m_pcSwVersion;
  const SteuerungsTyp* m_current = nullptr;
  std::vector<SteuerungsTyp> m_typen;
  int m_errorState = 0;
  int m_readCode = 0;
};

}  // namespace shell::model
