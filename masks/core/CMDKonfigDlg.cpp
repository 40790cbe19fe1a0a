/*
 * Reads the named configurations of a list file, decides whether one may be chosen, and turns the
 * choice into the file names and keys that GetSelection hands out. SetFiles has to run before
 * ReadList, because the paths are built from the folder it stores. ReadList fills the entries that
 * Select, FindByName and RunDialog work on. Select runs CheckAccess and then Apply, which also
 * writes the base name to the layout file, where RunDialog later finds it to preselect a row.
 */
#include "masks/core/CMDKonfigDlg.h"

#include <algorithm>
#include <sstream>

#include "masks/core/CMDDoc.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/MDocUi.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "project/model/Messages.h"

namespace masks {

namespace {

namespace prof = platform::profile;
using platform::text::FormatArg;

// Shared by all instances. CheckAccess sets it back to true when it finishes, so a false value
// lasts for one check; an index out of range returns earlier and leaves it as it is.
bool firstChoice = true;

constexpr const char* kListGeneral = "Allgemein";

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The description is a single word in the list file, so underscores stand in for blanks:
// "Big_mill" becomes "Big mill". The values follow the field order of KonfigEintrag, and moving a
// field there would mix them up here.
KonfigEintrag makeEntry(const std::string& base, std::string description, std::string code) {
  std::replace(description.begin(), description.end(), '_', ' ');
  return {base,        base + ".ini", base + ".bin",   base + "_bmp.bin", "Anz_" + base,
          "F_" + base, description,   std::move(code), base + "_itx.txm"};
}

}  // namespace

CodeCheck CheckAccessCode(const std::string& entry, bool masterChecked, const std::string& accessCode,
                          const std::string& masterCode) {
  // With the master box ticked, the entry's own code no longer counts.
  if (masterChecked) return entry == masterCode ? CodeCheck::kMaster : CodeCheck::kWrong;
  return entry == accessCode ? CodeCheck::kAccepted : CodeCheck::kWrong;
}

bool CMDKonfigDlg::FirstChoice() { return firstChoice; }
void CMDKonfigDlg::SetFirstChoice(bool on) { firstChoice = on; }

void CMDKonfigDlg::SetDocument(CMDDoc* doc, MDocUi* ui) {
  doc_ = doc;
  ui_ = ui;
}

void CMDKonfigDlg::SetFiles(std::string folder, std::string layoutFile, std::string listFile,
                            std::string standardText, std::string languagePrefix) {
  folder_ = std::move(folder);
  layoutFile_ = std::move(layoutFile);
  listFile_ = std::move(listFile);
  standardText_ = std::move(standardText);
  language_ = std::move(languagePrefix);
}

void CMDKonfigDlg::ClearList() {
  entries_.clear();
  firstCode_.clear();
}

// Drops the entries read so far, so a failed list is not left half filled, and returns the error
// code so that callers can return the call itself.
int CMDKonfigDlg::Fail(int textId, std::vector<FormatArg> args) {
  project::model::showMessage(project::model::Message().text(textId, std::move(args)));
  ClearList();
  return KonfigResult::kListError;
}

int CMDKonfigDlg::ReadList() {
  // Reset before the file is looked for, so a missing list also leaves nothing selected.
  selected_ = false;
  current_ = -1;
  ClearList();
  const std::string path = folder_ + listFile_;
  if (!platform::fs::exists(path)) return KonfigResult::kNoList;
  const std::string name = prof::getString(path, kListGeneral, "Name", kAbsent);
  // The list file has to carry its own name, compared without regard to case.
  if (!platform::text::equalsNoCase(name, listFile_)) return Fail(MdText::kConfigListName);
  const long count = platform::text::toLong(prof::getString(path, kListGeneral, "AnzK", kAbsent));
  if (count < 1) return Fail(MdText::kConfigCount);
  const std::string section = language_ + "Konfiguration";
  // A count beyond the keys present ends at the first missing key.
  for (long i = 1; i <= count; ++i)
    if (const int r = ReadEntry(static_cast<int>(i), section); r != 0) return r;
  return KonfigResult::kListRead;
}

int CMDKonfigDlg::ReadEntry(int i, const std::string& section) {
  const std::string key = "Konfig" + std::to_string(i);
  const std::string value = prof::getString(folder_ + listFile_, section, key, kAbsent);
  if (value == kAbsent) return Fail(MdText::kConfigKeyMissing, {key, section});
  // The value holds base name, description and an optional code: "Mill Big_mill 12345678" gives
  // three words, "Mill Big_mill" an entry without a code.
  std::vector<std::string> w = words(value);
  if (w.size() > 4) w.resize(4);
  if (w.size() == 3 && w[2].size() != static_cast<std::size_t>(kCodeChars)) return Fail(MdText::kCodeLength);
  // The base name becomes file names inside the controller folder: a plain name only.
  if ((w.size() != 2 && w.size() != 3) || !platform::fs::isPlainName(w[0]))
    return Fail(MdText::kConfigKeyWords, {key, section});
  entries_.push_back(makeEntry(w[0], w[1], w.size() == 3 ? w[2] : std::string()));
  // The first entry's code doubles as the master code for the other entries.
  if (i == 1) firstCode_ = entries_.back().accessCode;
  return 0;
}

// The returned index does not tell success, since a refused choice returns it too; IsSelected
// does. A choice made with the master code lands on entry 0, so Select(3, true) then returns 0.
int CMDKonfigDlg::Select(int index, bool offerMaster) {
  selected_ = false;
  if (index < 0) return index;
  if (!CheckAccess(index, offerMaster)) return index;
  const int j = master_ ? 0 : index;
  Apply(j);
  return j;
}

bool CMDKonfigDlg::CheckAccess(int index, bool offerMaster) {
  master_ = false;
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return false;
  bool allowed = true;
  // Choosing the current configuration again needs neither a usability test nor a code.
  if (index != current_ && firstChoice) {
    const KonfigEintrag& e = entries_[static_cast<std::size_t>(index)];
    if (!IsUsable(index)) {
      allowed = false;
    } else if (!e.accessCode.empty()) {
      CodeRequest request{e.accessCode, firstCode_, e.description, offerMaster && e.accessCode != firstCode_};
      bool master = false;
      // Without a user interface, an entry that has a code is refused.
      allowed = ui_ && ui_->RunCodeDialog(*doc_, request, master);
      master_ = allowed && master;
    }
  }
  firstChoice = true;
  return allowed;
}

// The index must be valid, as it is not checked here. current_ is set before
// StoreLastConfiguration, which takes the base name from it.
void CMDKonfigDlg::Apply(int index) {
  const KonfigEintrag& e = entries_[static_cast<std::size_t>(index)];
  selection_ = {e.binaryFile, e.definitionFile, e.pictureFile, e.accessCode,
                e.countKey,   e.sectionPrefix,  e.textFile};
  current_ = index;
  selected_ = true;
  StoreLastConfiguration();
}

void CMDKonfigDlg::SetStandard(const MaskenSatz& set) {
  selection_ = {"",
                set.standardDefinitionFile,
                set.standardPictureFile,
                "",
                set.layoutCountKey,
                set.layoutSectionPrefix,
                set.standardTextFile};
  // No list entry is current now, so a later choice from the list goes through the access check
  // again.
  current_ = -1;
  selected_ = true;
}

bool CMDKonfigDlg::IsUsable(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return false;
  const KonfigEintrag& e = entries_[static_cast<std::size_t>(index)];
  // The binary file alone is enough. Without it, the definition file must name itself and state a
  // nonzero AnzF.
  if (platform::fs::exists(folder_ + e.binaryFile)) return true;
  const std::string def = folder_ + e.definitionFile;
  if (platform::fs::exists(def) &&
      platform::text::equalsNoCase(prof::getString(def, kListGeneral, "Name", kAbsent), e.definitionFile) &&
      platform::text::toLong(prof::getString(def, kListGeneral, "AnzF", kAbsent)) != 0)
    return true;
  project::model::showMessage(project::model::Message().text(MdText::kConfigUnusable, {e.description}));
  return false;
}

std::string CMDKonfigDlg::GetLastConfiguration() const {
  if (!platform::fs::exists(LayoutPath())) return {};
  const std::string last = prof::getString(LayoutPath(), kLayoutGeneral, kLastConfigKey, kAbsent);
  return last == kAbsent ? std::string() : last;
}

void CMDKonfigDlg::StoreLastConfiguration() const {
  const std::string base =
      current_ < 0 ? std::string() : entries_[static_cast<std::size_t>(current_)].baseName;
  prof::writeString(LayoutPath(), kLayoutGeneral, kLastConfigKey, base);
}

int CMDKonfigDlg::FindByName(const std::string& baseName) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].baseName == baseName) return static_cast<int>(i);
  return -1;
}

int CMDKonfigDlg::RunDialog() {
  chosen_ = -1;
  if (entries_.empty() || !ui_) return -1;
  std::vector<std::string> descriptions;
  for (const KonfigEintrag& e : entries_) descriptions.push_back(e.description);
  // IsUsable shows its own message, so a remembered but unusable configuration is reported before
  // the dialog opens, which then starts without a preselected row.
  int preselect = FindByName(GetLastConfiguration());
  if (preselect >= 0 && !IsUsable(preselect)) preselect = -1;
  const int row = ui_->RunConfigurationDialog(*doc_, descriptions, preselect);
  // The row is recorded but not applied; the caller still has to pass it to Select.
  chosen_ = row >= 0 && static_cast<std::size_t>(row) < entries_.size() ? row : -1;
  return chosen_;
}

}  // namespace masks
