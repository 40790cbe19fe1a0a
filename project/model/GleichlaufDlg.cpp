/*
 * Works out which controllers of a project can run as one synchronous group, builds the group
 * block from them and stores it in the project file when it differs from the stored one. Prepare
 * must come first: it fills the participant list, the common version and the smallest axis limit
 * that BuildGroup later copies into the work block. OnInitDialog then loads the stored values, the
 * setters change master and mode, and OnOK builds, compares and writes. Renewing identifiers
 * changes the current controller of the shared configuration, so the callers save its index and
 * select it again afterwards.
 */
#include "project/model/GleichlaufDlg.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ProfileDocument.h"
#include "platform/text/Text.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"
#include "project/model/SectionReader.h"

namespace project::model {
namespace {

using platform::text::toLong;

int axesOf(const SteuerungsDaten& c) { return static_cast<int>(toLong(c.achsanzahl)); }

}  // namespace

CGleichlaufDlg::CGleichlaufDlg(CProjKonfig& konfig) : m_konfig(konfig) { ClearGleichlauf(m_work); }

// Compares exactly, including letter case; -1 when no controller has this folder name.
int CGleichlaufDlg::findController(const std::string& folderName) const {
  for (int i = 0; i < m_konfig.GetControllerCount(); ++i)
    if (m_konfig.GetController(i)->ordnername == folderName) return i;
  return -1;
}

void CGleichlaufDlg::restoreCurrent(int index) { m_konfig.SelectController(index); }

// Returns 1 for a participant, 0 for a controller that does not take part, -1 without a version,
// -2 without an axis limit and -3 when the version differs from the first one seen. It also
// updates m_version and m_smallestMax, so its results depend on the controllers checked before.
int CGleichlaufDlg::CheckParticipantFirmware(const std::string& controllerFolder) {
  const std::string file = resolvedPath(withoutSlash(controllerFolder) + "/version.txt");
  const auto get = [&file](const char* key) {
    return platform::profile::getString(file, kGleichlauf, key, kProfileLeer, kShortValueChars + 1);
  };
  const std::string aktiv = get("Aktiv");
  if (aktiv == kProfileLeer || aktiv.empty() || toLong(aktiv) != 1) return 0;
  int result = 1;
  const std::string version = get("Version");
  if (version == kProfileLeer || version.empty()) return -1;
  const int v = static_cast<int>(toLong(version));
  // -1 means that no version has been seen yet. With versions 3, 3 and 4 the first sets the
  // reference and the third gives -3.
  if (m_version == -1)
    m_version = v;
  else if (m_version != v)
    result = -3;
  // Read even after a version conflict, so a missing limit reports -2 in place of -3.
  const std::string max = get("MaxAnzahlAchsen");
  if (max == kProfileLeer || max.empty()) return -2;
  const int m = static_cast<int>(toLong(max));
  // The weakest firmware decides for the group: limits 8, 4 and 6 leave 4.
  if (m_smallestMax == -1 || m_smallestMax > m) m_smallestMax = m;
  return result;
}

// Steps 1 and 2 of Prepare: 0 or the first negative firmware result.
int CGleichlaufDlg::selectParticipants() {
  const std::string projectDir = m_konfig.Environment().GetProjectDir();
  const auto check = [&](const SteuerungsDaten& c) {
    // The folder name comes from the project file: a plain name only.
    if (!platform::fs::isPlainName(c.ordnername, kTextChars)) return 0;
    return CheckParticipantFirmware(withoutSlash(controllerFolder(projectDir, c.ordnername)));
  };
  // A full pass before the first participant is added: the axis limit must be final before it is
  // applied, and a firmware error must end the selection with the list untouched.
  for (int i = 0; i < m_konfig.GetControllerCount(); ++i)
    if (const int r = check(*m_konfig.GetController(i)); r < 0) return r;
  // The block holds four slots, whatever a firmware allows.
  const int limit = std::min(m_smallestMax, kMaxGroupSlots);
  int axes = 0;
  for (int i = 0; i < m_konfig.GetControllerCount(); ++i) {
    const SteuerungsDaten& c = *m_konfig.GetController(i);
    const int r = check(c);
    if (r < 0) return r;
    if (r != 1) continue;
    // The first controller that does not fit ends the selection, even if a later one would. With a
    // limit of 4 and axis counts 2, 1, 2, 1 the third would make 5, so only the first two take
    // part.
    if (axes + axesOf(c) > limit || static_cast<int>(m_participants.size()) >= kMaxGroupSlots) break;
    axes += axesOf(c);
    m_participants.push_back(c.ordnername);
  }
  return 0;
}

int CGleichlaufDlg::Prepare() {
  const int saved = m_konfig.GetCurrentIndex();
  const int r = selectParticipants();
  int show = 0;
  if (r == -3) {
    showMessage(Message().text(txt::kGroupVersionsDiffer));
    DissolveGroup();
  } else if (r < 0) {
    // Missing keys leave the stored group as it is; the two cases around this one dissolve it.
    showMessage(Message().text(txt::kGroupFirmwareKeysMissing));
  } else if (m_participants.size() < 2) {
    showMessage(Message().text(txt::kGroupTooFew));
    DissolveGroup();
  } else {
    show = 1;
    const GleichlaufDaten& stored = m_konfig.GetGleichlauf();
    // The check runs silently here, because a failure is covered by the mismatch message below.
    bool matches = stored.anzahlTeilnehmer > 0 && CheckGleichlaufTeilnehmer(0) == 1;
    if (matches) {
      // Searches from the back. base() points one past the match, so the final -1 gives its index:
      // for A, B, C and master B it is 2 - 1 = 1. Without a match the result is -1, which
      // SetMasterIndex ignores.
      SetMasterIndex(
          static_cast<int>(
              std::find(m_participants.rbegin(), m_participants.rend(), GroupName(stored.master)).base() -
              m_participants.begin()) -
          1);
      // Compared with the stored baud rate and mode carried over, as at OK,
      // so that a group stored with another rate or mode 2 does not count as
      // changed before every opening.
      m_work.baudrate = stored.baudrate;
      m_mode = stored.modus == 0 ? 1 : stored.modus;
      matches = BuildGroup() == 0;
    }
    // Only informs the user; the dialog still opens, so that the group can be set up anew.
    if (!matches) showMessage(Message().text(txt::kGroupStoredMismatch));
  }
  restoreCurrent(saved);
  return show;
}

void CGleichlaufDlg::OnInitDialog() {
  const GleichlaufDaten& stored = m_konfig.GetGleichlauf();
  m_work = stored;
  m_mode = stored.modus == 0 ? 1 : stored.modus;
  // Runs from the back like the search in Prepare, so both pick the same entry if a name occurs
  // twice. Without a match m_master keeps its value.
  for (int i = static_cast<int>(m_participants.size()) - 1; i >= 0; --i)
    if (m_participants[static_cast<std::size_t>(i)] == GroupName(stored.master)) {
      m_master = i;
      break;
    }
}

void CGleichlaufDlg::SetMode(int mode) {
  m_mode = mode;
  m_work.modus = mode;
}

void CGleichlaufDlg::SetMasterIndex(int index) {
  if (index >= 0 && index < static_cast<int>(m_participants.size())) m_master = index;
}

// Empty as long as there are no participants, since the initial index 0 is then out of range too.
std::string CGleichlaufDlg::GetMasterName() const {
  if (m_master < 0 || m_master >= static_cast<int>(m_participants.size())) return {};
  return m_participants[static_cast<std::size_t>(m_master)];
}

std::string CGleichlaufDlg::GetParticipantText() const {
  std::string text;
  for (const auto& p : m_participants) text += p + "\r\n";
  return text;
}

// Returns 1 when the block differs from the stored group and 0 when it is equal. Only the work
// block changes; OnOK takes it over into the configuration.
int CGleichlaufDlg::BuildGroup() {
  m_work.maxAnzahlAchsen = m_smallestMax;
  m_work.version = m_version;
  m_work.anzahlTeilnehmer = static_cast<int>(m_participants.size());
  m_work.modus = m_mode;
  SetGroupName(m_work.master, GetMasterName(), kGroupNameCut);
  // Writes the unused slots as empty names too, so that none remains from a larger group loaded
  // before.
  for (int i = 0; i < kMaxGroupSlots; ++i)
    SetGroupName(m_work.teilnehmer[i],
                 i < m_work.anzahlTeilnehmer ? m_participants[static_cast<std::size_t>(i)] : "",
                 kGroupNameCut);
  int count = 0;
  // A two-axis controller takes two address slots. Address 3 with two axes and address 5 with one
  // give 3, 35, 5 and a count of 3.
  for (std::size_t i = 0; i < m_participants.size(); ++i) {
    const int idx = findController(m_participants[i]);
    if (idx < 0) continue;
    const SteuerungsDaten& c = *m_konfig.GetController(idx);
    const int address = static_cast<int>(toLong(c.adresse));
    if (static_cast<int>(i) == m_master) m_work.masterAdresse = address;
    if (count < kMaxGroupSlots) m_work.adressen[count++] = address;
    if (axesOf(c) == 2 && count < kMaxGroupSlots)
      m_work.adressen[count++] = address + kSecondAxisAddressOffset;
  }
  m_work.anzahlAdresse = count;
  // Has to precede the comparison, so that the default rate is part of what is compared and
  // stored.
  if (m_work.baudrate == 0) m_work.baudrate = kDefaultGroupBaud;
  return differsFromStored() ? 1 : 0;
}

bool CGleichlaufDlg::differsFromStored() const {
  const GleichlaufDaten& s = m_konfig.GetGleichlauf();
  const GleichlaufDaten& w = m_work;
  if (GroupName(s.master) != GroupName(w.master) || s.masterAdresse != w.masterAdresse ||
      s.anzahlAdresse != w.anzahlAdresse || s.anzahlTeilnehmer != w.anzahlTeilnehmer ||
      s.baudrate != w.baudrate || s.maxAnzahlAchsen != w.maxAnzahlAchsen || s.modus != w.modus ||
      s.version != w.version)
    return true;
  // The counts are known to be equal here, so the stored ones bound both blocks; the slot limit
  // guards against a stored count larger than the arrays.
  for (int i = 0; i < s.anzahlTeilnehmer && i < kMaxGroupSlots; ++i)
    if (GroupName(s.teilnehmer[i]) != GroupName(w.teilnehmer[i])) return true;
  for (int i = 0; i < s.anzahlAdresse && i < kMaxGroupSlots; ++i)
    if (s.adressen[i] != w.adressen[i]) return true;
  return false;
}

int CGleichlaufDlg::OnOK() {
  if (BuildGroup() == 0) return 0;
  // Must run before the stored block is replaced: it renews the members of the old group as well,
  // and their names are read from that block.
  UpdateParticipantIdentifiers();
  m_konfig.GetGleichlauf() = m_work;
  const int written = m_konfig.WriteProjectFile();
  if (written != 0) {
    // A change of another program was named in a message of its own.
    if (written != ProjKonfigResult::kControllersChanged)
      showMessage(Message().text(txt::kProjectFileNotWritten));
    return -1;
  }
  return 1;
}

// Leaves the controller selected, so callers restore the selection. An unknown or unselectable
// controller gives -1 without a message; a failed renewal shows one and returns its code.
int CGleichlaufDlg::renewIdentifier(const std::string& name, std::vector<std::string>& renewed) {
  const int idx = findController(name);
  if (idx < 0 || m_konfig.SelectController(idx) != 0) return -1;
  ProjectEnvironment& env = m_konfig.Environment();
  const std::string file = env.GetProjectFile();
  const int code = m_konfig.UpdateDatumskennung(idx, file, 0);
  if (code != 0) {
    showMessage(Message().text(txt::kIdentifierNotRenewed, {lastComponent(file), env.GetProjectDir(), code}));
    return code;
  }
  // A controller in both the old and the new group is renewed twice but listed once.
  if (std::find(renewed.begin(), renewed.end(), name) == renewed.end()) renewed.push_back(name);
  return 0;
}

// A name that cannot be read sets result to -2 and the loop goes on; a failed renewal does not
// change result.
void CGleichlaufDlg::renewStored(std::vector<std::string>& renewed, int& result) {
  const GleichlaufDaten& stored = m_konfig.GetGleichlauf();
  for (int i = 0; i < stored.anzahlTeilnehmer; ++i) {
    std::string name;
    if (m_konfig.GetTeilnehmer(i, name) != 0) {
      result = -2;
      continue;
    }
    renewIdentifier(name, renewed);
  }
}

void CGleichlaufDlg::showRenewed(const std::vector<std::string>& renewed) const {
  Message m;
  m.text(txt::kIdentifiersRenewed);
  for (const auto& name : renewed) m.literal("\n    - " + name);
  showMessage(m);
}

int CGleichlaufDlg::UpdateParticipantIdentifiers() {
  const int saved = m_konfig.GetCurrentIndex();
  int result = 1;
  std::vector<std::string> renewed;
  renewStored(renewed, result);
  for (const auto& name : m_participants) renewIdentifier(name, renewed);
  showRenewed(renewed);
  restoreCurrent(saved);
  return result;
}

int CGleichlaufDlg::DissolveGroup() {
  const int saved = m_konfig.GetCurrentIndex();
  int result = 1;
  std::vector<std::string> renewed;
  // The count must still be intact here, since renewStored loops up to it; it is set to 0 only
  // afterwards.
  renewStored(renewed, result);
  if (!renewed.empty()) showRenewed(renewed);
  restoreCurrent(saved);
  m_konfig.SetAnzahlTeilnehmer(0);
  if (m_konfig.WriteProjectFile() != 0) return -1;
  return result;
}

// Checks the group in the project file, not the one in memory. Returns 1 when every participant is
// found with its address, 0 when one is not, -1 without a count, -2 for a missing name and -3 for
// a short address list.
int CGleichlaufDlg::CheckGleichlaufTeilnehmer(int show) {
  const int saved = m_konfig.GetCurrentIndex();
  platform::profile::ProfileDocument doc;
  doc.load(resolvedPath(m_konfig.Environment().GetProjectFile()));
  const SectionReader group{doc, kGleichlauf};
  const std::string countText = group.get("AnzahlTeilnehmer");
  if (group.missing(countText)) return -1;
  const int count = std::clamp(static_cast<int>(toLong(countText)), 0, kMaxGroupSlots);
  int result = 1;
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    const std::string name = group.get("Teilnehmer" + std::to_string(i), kGroupNameChars);
    if (group.missing(name)) result = -2;
    names.push_back(name);
  }
  const int addressCount =
      std::clamp(static_cast<int>(toLong(group.get("AnzahlAdresse"))), 0, kMaxGroupSlots);
  const std::string list = group.get("Adressliste");
  std::vector<long> kept;
  std::size_t pos = 0;
  // Afterwards kept pairs with names by position: the list 3, 35, 5 leaves 3 and 5 for the first
  // and second participant.
  for (int i = 0; i < addressCount; ++i) {
    long value = 0;
    if (!platform::text::scanNextLong(list, pos, value)) {
      result = -3;
      continue;
    }
    // Second-axis entries (own address + 32) belong to no participant.
    if (value < 33) kept.push_back(value);
  }
  // Malformed data ends the check before the comparison and without a message, even when show is
  // 1.
  if (result != 1) return result;
  Message lines;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A participant without an address counts as missing and is reported with address 0.
    const long address = i < kept.size() ? kept[i] : 0;
    const int idx = findController(names[i]);
    const bool found = idx >= 0 && i < kept.size() && toLong(m_konfig.GetController(idx)->adresse) == address;
    if (found) continue;
    result = 0;
    lines.literal("\n").text(txt::kGroupParticipantMissing, {names[i], address});
  }
  if (show == 1) {
    Message m;
    if (result == 0) {
      m.text(txt::kGroupCheckFailed);
      m.icon = MessageIcon::Warning;
      m.parts.insert(m.parts.end(), lines.parts.begin(), lines.parts.end());
    } else {
      m.text(txt::kGroupCheckPassed);
      m.icon = MessageIcon::Information;
    }
    showMessage(m);
  }
  restoreCurrent(saved);
  return result;
}

}  // namespace project::model
