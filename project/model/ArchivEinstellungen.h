#pragma once
// Archive settings of one controller: archiving on, NC sources archived, the
// archive memory of the firmware and the sizes per axis entry. Every change
// goes straight into the controller folder's "pj.ini".

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace project::model {

class CProjKonfig;

struct ArchivBereich {
  std::uint32_t codeGroesse = 0;
  std::uint32_t zipGroesse = 0;
  std::uint32_t fhrGroesse = 0;
  std::uint32_t aktiv = 0;
};

class CArchivEinstellungen {
 public:
  CArchivEinstellungen() = default;
  virtual ~CArchivEinstellungen() = default;

  // controllerFolder without trailing separator; areas = Achsanzahl + 1. The
  // configuration's current controller must be that controller.
  void Load(const CProjKonfig& konfig, const std::string& controllerFolder, int areas);
  // The same for a reader of its own: sendsProgram(i) tells whether axis
  // entry i has an NC program to send.
  void Load(const std::string& controllerFolder, int areas, const std::function<bool(int)>& sendsProgram);

  int GetAktiv() const { return m_aktiv; }
  int GetNcQuelle() const { return m_ncQuelle; }
  std::uint32_t GetSpeichergroesse() const { return m_speicher; }
  std::uint32_t GetRParameterGroesse() const { return m_rParameter; }
  void SetAktiv(int flag);
  void SetNcQuelle(int flag);
  // kind 0 code (stored as 7 * (size / 8)), 1 source archive, 2 parameter file
  // (size = number of parameters); 0, or -1 for a bad kind or area.
  int SetGroesse(int area, int kind, std::uint32_t size);
  int SetProgrammGroesse(int area, int kind, std::uint32_t size) { return SetGroesse(area, kind, size); }
  int PasstInSpeicher() const;
  std::string BuildSpeicherReport(std::vector<std::string>* lines = nullptr) const;
  const std::vector<ArchivBereich>& Bereiche() const { return m_bereiche; }

 private:
  void writeKey(const std::string& key, const std::string& value) const;

  std::string m_pjIni = " ";
  std::string m_versionTxt = " ";
  int m_aktiv = 0;
  int m_ncQuelle = 0;
  std::uint32_t m_speicher = 0;
  std::uint32_t m_rParameter = 0;
  std::vector<ArchivBereich> m_bereiche;
};

// "%d" with one "." before the last three digits above 999 (and below -999).
std::string FormatThousands(long long value);

}  // namespace project::model
