/*
 * Holds the ordered controller records of a project and gives access to the selected one. The list
 * owns the records; m_current is a plain pointer into it, kept in step with m_index by
 * SelectController and AppendController. The accessors for the current controller read or write
 * through that pointer without testing it, so a record must have been appended or selected before
 * they are called. Texts are cut to their field capacities on the way in, and folder names are
 * matched with the disk on the way out.
 */
#include "project/model/ProjKonfig.h"

#include "platform/fs/Fs.h"
#include "platform/profile/ProfileDocument.h"
#include "platform/text/Text.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"

namespace project::model {

using platform::text::cut;

CProjKonfig::CProjKonfig(ProjectEnvironment& env)
    : m_env(env), m_gleichlauf(std::make_unique<GleichlaufDaten>()) {
  ClearGleichlauf(*m_gleichlauf);
}

// Defined here because the header only forward-declares ProfileDocument, and destroying the
// unique_ptr to it needs the complete type.
CProjKonfig::~CProjKonfig() = default;

int CProjKonfig::SelectController(int n) {
  const long count = platform::text::toLong(m_countText);
  // The index must lie below both the count text and the real list size, as the two are separate
  // fields. A refused index leaves the selection as it was.
  if (n < 0 || n >= count || n >= GetControllerCount()) return -1;
  m_index = n;
  m_current = m_list[static_cast<std::size_t>(n)].get();
  return 0;
}

std::string CProjKonfig::GetOrdnername() const {
  return platform::fs::existingDiskName(m_env.GetProjectDir(), m_current->ordnername);
}

const SteuerungsDaten* CProjKonfig::GetController(int n) const {
  if (n < 0 || n >= GetControllerCount()) return nullptr;
  return m_list[static_cast<std::size_t>(n)].get();
}

// Stores a copy. Each record has its own heap allocation, so m_current and the returned reference
// stay valid when the vector grows.
SteuerungsDaten& CProjKonfig::AppendController(const SteuerungsDaten& record) {
  m_list.push_back(std::make_unique<SteuerungsDaten>(record));
  m_countText = std::to_string(m_list.size());
  // Without a current controller the first record becomes current, so the accessors work right
  // after the first append.
  if (m_current == nullptr) {
    m_index = 0;
    m_current = m_list.front().get();
  }
  return *m_list.back();
}

// Checks only the four fixed slots, not the participant count.
int CProjKonfig::GetTeilnehmer(int i, std::string& name) const {
  if (i < 0 || i > 3) return -1;
  name = GroupName(m_gleichlauf->teilnehmer[i]);
  return 0;
}

// Replaces an existing window, so pointers returned earlier become invalid. Gives null when the
// environment supplies no window.
NcCommWindow* CProjKonfig::CreateNcCommWindow() {
  DestroyNcCommWindow();
  m_ncWindow = m_env.CreateNcCommWindow();
  if (m_ncWindow) m_ncWindow->Create();
  return m_ncWindow.get();
}

void CProjKonfig::DestroyNcCommWindow() {
  if (!m_ncWindow) return;
  // Destroy must run while the object still exists; reset then frees it.
  m_ncWindow->Destroy();
  m_ncWindow.reset();
}

int CProjKonfig::IsDocumentOpen(int kind) const {
  if (kind < 0 || kind > 6) return -1;
  return m_env.IsDocumentOpen(kind) ? 1 : 0;
}

void CProjKonfig::SetSWVersion(const std::string& v) { m_current->swVersion = cut(v, kTextChars); }

void CProjKonfig::SetHauptversion(const std::string& v) { m_current->hauptvers = cut(v, kTextChars); }

void CProjKonfig::SetDatumskennung(const std::string& v) { m_current->datumskennung = cut(v, kTextChars); }

void CProjKonfig::SetAdresse(int address) { m_current->adresse = std::to_string(address); }

void CProjKonfig::SetComPort(int port) { m_current->comPort = std::to_string(port); }

int CProjKonfig::GetAchsanzahl() const {
  return static_cast<int>(platform::text::toLong(m_current->achsanzahl));
}

int CProjKonfig::GetAchse(int i, std::string& name) const {
  // The axis count itself is a valid index: with a count of 3, indices 0 to 3 pass if the table
  // has those entries.
  if (i < 0 || i > GetAchsanzahl() || static_cast<std::size_t>(i) >= m_current->achsen.size()) return -2;
  const AchsDaten& a = m_current->achsen[static_cast<std::size_t>(i)];
  name = a.name;
  // The caller's name has already been overwritten with empty text when -1 is returned.
  if (a.name.empty()) return -1;
  return a.aktiv == 1 ? 1 : 0;
}

int CProjKonfig::SetAchseAktiv(int i, int on) {
  if (i < 0 || i > GetAchsanzahl() || static_cast<std::size_t>(i) >= m_current->achsen.size()) return -2;
  AchsDaten& a = m_current->achsen[static_cast<std::size_t>(i)];
  if (a.name.empty()) return -1;
  // Any value other than 1 switches the axis off.
  a.aktiv = on == 1 ? 1 : 0;
  return 0;
}

int CProjKonfig::GetAchsText(int i, std::string& text) const {
  // Same range as GetAchse, but a bad index gives -1 here, not -2.
  if (i < 0 || i > GetAchsanzahl() || static_cast<std::size_t>(i) >= m_current->achsen.size()) return -1;
  text = m_current->achsen[static_cast<std::size_t>(i)].mdText;
  return 0;
}

int CProjKonfig::GetCANBaudrate(int i, std::string& text) const {
  if (i < 0 || i >= GetCANBaudrateAnzahl()) return -1;
  text = m_current->canBaudraten[static_cast<std::size_t>(i)];
  return 0;
}

int CProjKonfig::SetCANBaudraten(const std::vector<std::string>& list, int current) {
  // current counts from 1, whereas GetCANBaudrate takes an index from 0: for three rates, 1 to 3
  // are accepted. Checking before the clear keeps the old list when the call is refused.
  if (list.empty() || current < 1 || current > static_cast<int>(list.size())) return -1;
  m_current->canBaudraten.clear();
  for (const auto& t : list) m_current->canBaudraten.push_back(cut(t, kTextChars));
  m_current->aktuelleCanBaudrate = current;
  return 0;
}

void CProjKonfig::SetNCHidden(const std::string& v) { m_current->ncHidden = cut(v, kTextChars); }

void CProjKonfig::SetNCHiddenAktiv(const std::string& v) { m_current->ncHiddenAktiv = cut(v, kTextChars); }

VerbindungsAuskunft CProjKonfig::GetVerbindung() const {
  const Verbindung& v = m_current->verbindung;
  VerbindungsAuskunft out;
  out.kind = v.kind;
  // Kind 1 uses the serial stem, every other kind the bus stem; SetVerbindung makes the same
  // choice.
  out.libraryFile = (v.kind == 1 ? v.serialStem : v.busStem) + ".dll";
  out.baud = v.baud;
  out.parity = v.parity;
  out.dataBits = v.dataBits;
  out.stopBits = v.stopBits;
  out.controllerFolder = controllerFolder(m_env.GetProjectDir(), m_current->ordnername);
  out.flow = v.flow;
  out.transferBaud = v.transferBaud;
  out.busSetting = v.busSetting;
  return out;
}

void CProjKonfig::SetVerbindung(int kind, const std::string& libraryFile, const std::string& baud,
                                const std::string& parity, const std::string& dataBits,
                                const std::string& stopBits, const std::string& flow,
                                const std::string& transferBaud, const std::string& busSetting) {
  Verbindung& v = m_current->verbindung;
  v.kind = kind;
  // Drops the last four characters whatever they are, the counterpart of the ".dll" that
  // GetVerbindung appends: "abc.dll" is kept as "abc". A shorter text gives an empty stem.
  const std::string stem = libraryFile.size() >= 4 ? libraryFile.substr(0, libraryFile.size() - 4) : "";
  // Only the stem of the chosen kind is replaced, so the other one survives a change of kind.
  if (kind == 1)
    v.serialStem = cut(stem, kSerialStemChars);
  else
    v.busStem = cut(stem, kTextChars);
  v.baud = cut(baud, kBaudChars);
  v.parity = cut(parity, 1);
  v.dataBits = cut(dataBits, 1);
  v.stopBits = cut(stopBits, 1);
  v.flow = cut(flow, 1);
  v.transferBaud = cut(transferBaud, kTransferBaudChars);
  v.busSetting = cut(busSetting, kBusSettingChars);
}

std::string CProjKonfig::GetSchnittstellenTextPfad() const {
  const Verbindung& v = m_current->verbindung;
  const std::string& stem = v.kind == 1 ? v.serialStem : v.busStem;
  // The language text stands directly before the stem, with no separator: "de" and "abc" make a
  // file "deabc.txt" in the controller's folder.
  return controllerFolder(m_env.GetProjectDir(), m_current->ordnername) + m_env.GetSprache() +
         platform::fs::diskName(stem) + ".txt";
}

// Built like the interface text path, but no extension is added, so defDiagnose has to include it.
std::string CProjKonfig::GetDiagnosePfad() const {
  return controllerFolder(m_env.GetProjectDir(), m_current->ordnername) + m_env.GetSprache() +
         platform::fs::diskName(m_current->defDiagnose);
}

}  // namespace project::model
