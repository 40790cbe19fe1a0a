/*
 * Gives the parameters of a list their names, units and number formats. These come from the
 * catalogue in the definition file and from a text file in the controller folder that counts how
 * often each text is used. Loading methods fill x_catalogue and x_texts, and lookups match
 * identifier, axis and number. The catalogue has to be loaded before the texts, because ReadTexts
 * falls back on it for texts missing in the current language. EditList runs the whole path: load
 * both, let a dialog edit, then write texts and list.
 */
#include "masks/core/CParaListeDlg.h"

#include <algorithm>

#include "masks/core/BusObjectSection.h"
#include "masks/core/DiagConstants.h"
#include "masks/core/DiagFields.h"
#include "masks/core/ParaListeModel.h"
#include "masks/core/ParamListFile.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ProfileDocument.h"
#include "platform/text/Text.h"
#include "project/model/PathText.h"

namespace masks::diag {

using platform::profile::ProfileDocument;

namespace {

// The position of a key here is the index of its label in x_labels.fields.
constexpr const char* kLabelKeys[9] = {"PaAr", "PaNu", "Achs", "Steu", "PaNa",
                                       "PaEi", "Stel", "Nach", "FTex"};

std::uint64_t textKey(std::uint32_t identifier, std::int8_t axis) {
  // The axis goes through an unsigned byte first, or a negative axis would spread its sign bits
  // over the identifier. Identifier 0x1234 with axis -1 gives 0x1234FF.
  return (static_cast<std::uint64_t>(identifier) << 8) | static_cast<std::uint8_t>(axis);
}

std::string languageKey(const DgTextEintrag& t) {
  // Identifier 0x1234, axis 2 and number 5 give the key "12340200000005".
  return platform::text::format("%06llX%08X", static_cast<unsigned long long>(textKey(t.identifier, t.axis)),
                                t.number);
}

bool loadDocument(const std::string& path, ProfileDocument& doc) { return doc.load(path) == 0; }

}  // namespace

CParaListeDlg::CParaListeDlg(DiagContext context) : x_context(std::move(context)) {}

std::string CParaListeDlg::TextsPath() const { return joinPath(x_context.controllerFolder, kDgTxt); }

void CParaListeDlg::FreeCatalogue() {
  x_catalogue.clear();
  x_labels = CatalogueLabels{};
}

// PaAn holds the first and last object number: "10 12" reads the objects 10, 11 and 12. A missing,
// reversed or too long range returns 1 with an empty catalogue, and so does a single unreadable
// object.
int CParaListeDlg::ReadCatalogueEntriesFrom(const ProfileDocument& doc, const std::string& section) {
  x_catalogue.clear();
  std::size_t pos = 0;
  long first = 0, last = 0;
  const std::string range = doc.get(section, "PaAn", kEmpty);
  if (!platform::text::scanNextLong(range, pos, first) || !platform::text::scanNextLong(range, pos, last) ||
      first > last || static_cast<std::size_t>(last - first) >= kMaxCatalogueEntries)
    return 1;
  for (long k = first; k <= last; ++k) {
    BusObjektDef e;
    if (!ReadObjectSection(doc, k, e)) {
      x_catalogue.clear();
      return 1;
    }
    x_catalogue.push_back(std::move(e));
  }
  return 0;
}

int CParaListeDlg::ReadCatalogueEntries(const std::string& section) {
  ProfileDocument doc;
  if (x_context.definitionPath.empty() || !loadDocument(x_context.definitionPath, doc)) {
    // Cleared here too, so that after a failure no entries of an earlier read are left to be
    // matched.
    x_catalogue.clear();
    return 1;
  }
  return ReadCatalogueEntriesFrom(doc, section);
}

bool CParaListeDlg::ReadCatalogueLabels(const ProfileDocument& doc, const std::string& section) {
  x_labels = CatalogueLabels{};
  const auto label = [&](const char* key, std::string& out) {
    out = doc.get(section, key, kEmpty, kLabelChars + 1);
    return out != kEmpty;
  };
  // The caption and all nine labels are required; the entry limit and the help reference after
  // them are optional.
  if (!label("Tite", x_labels.caption)) return false;
  for (int i = 0; i < 9; ++i) {
    if (!label(kLabelKeys[i], x_labels.fields[i])) return false;
  }
  long n = 0;
  const std::string maxA = doc.get(section, "MaxA", kEmpty);
  // A missing, unreadable or non-positive value becomes 0, a larger one is cut to kMaxListEntries.
  x_labels.maxEntries = maxA != kEmpty && platform::text::scanInt(maxA, n) && n > 0
                            ? static_cast<int>(std::min<long>(n, kMaxListEntries))
                            : 0;
  const std::string help = doc.get(section, "Hilf", kEmpty);
  std::size_t pos = 0;
  const auto words = splitWords(help);
  // The help value is a number followed by a file name, so "120 masks.hlp" gives offset 120 and
  // that file.
  if (help != kEmpty && words.size() >= 2 && platform::text::scanNextLong(help, pos, n)) {
    x_labels.helpOffset = n;
    x_labels.helpFile = std::string(words[1]);
  }
  return true;
}

int CParaListeDlg::LoadCatalogue(const std::string& listName) {
  FreeCatalogue();
  const std::string& path = x_context.definitionPath;
  // A missing definition file is no error: the catalogue and its labels are simply empty.
  if (path.empty() || !platform::fs::exists(path)) return 0;
  ProfileDocument doc;
  // The name is compared whole: a longer file name is as good as a short one.
  const bool ok = loadDocument(path, doc) &&
                  doc.get("Allg", "Name", kEmpty) == project::model::lastComponent(path) &&
                  ReadCatalogueLabels(doc, listName) && ReadCatalogueEntriesFrom(doc, listName) == 0;
  if (ok) return 0;
  // The labels may already have been read when the entries fail, so both are dropped together.
  FreeCatalogue();
  ShowFileMessage(DiagText::kReadFailed, path);
  return 1;
}

// The pointer leads into x_texts, so it must not be used after an entry has been added or erased.
DgTextEintrag* CParaListeDlg::FindText(const AufzeichnungsKanalDef& key) {
  const auto it = std::find_if(x_texts.begin(), x_texts.end(), [&](const DgTextEintrag& t) {
    return t.identifier == key.identifier && t.axis == key.axis && t.number == key.number;
  });
  return it == x_texts.end() ? nullptr : &*it;
}

// A known key gains a use and takes over the new text and unit; an unknown one is added with one
// use.
void CParaListeDlg::AddTextUse(const AufzeichnungsKanalDef& key, const std::string& text,
                               const std::optional<std::string>& unit) {
  if (DgTextEintrag* t = FindText(key)) {
    // The count is kept as a signed byte, so it stops at 127 instead of overflowing.
    if (t->useCount < 127) ++t->useCount;
    t->text = text;
    t->unit = unit;
    return;
  }
  x_texts.push_back({key.identifier, key.number, key.axis, 1, text, unit});
}

// Changes wording without counting a use; an unknown key is ignored.
void CParaListeDlg::UpdateText(const AufzeichnungsKanalDef& key, const std::string& text,
                               const std::optional<std::string>& unit) {
  if (DgTextEintrag* t = FindText(key)) {
    t->text = text;
    t->unit = unit;
  }
}

void CParaListeDlg::ReleaseText(const AufzeichnungsKanalDef& key) {
  DgTextEintrag* t = FindText(key);
  if (!t) return;
  // A count of 2 drops to 1 and the text stays; a count of 1 reaches 0 and the text is erased.
  if (--t->useCount > 0) return;
  x_texts.erase(x_texts.begin() + (t - x_texts.data()));
}

// TextNr holds use count, key and number of each text in hex, and the language section holds text
// and unit under the key from languageKey. An error returns 2 and may leave x_texts partly filled;
// ReadTexts clears it then.
int CParaListeDlg::ReadTextsFrom(const ProfileDocument& doc, bool& rewrite) {
  std::size_t count = 0;
  long n = 0;
  const std::string anz = doc.get("Allg", "AnzT", kEmpty);
  if (doc.get("Allg", "Name", kEmpty) != kDgTxt || anz == kEmpty || !platform::text::scanInt(anz, n) ||
      n < 0 || static_cast<std::size_t>(n) > kMaxTextEntries)
    return 2;
  count = static_cast<std::size_t>(n);
  const std::string language = x_context.languagePrefix + "Text";
  for (std::size_t i = 1; i <= count; ++i) {
    const std::string numbers = doc.get("TextNr", "Text" + std::to_string(i), kEmpty);
    const auto words = splitWords(numbers);
    std::uint32_t use = 0, key = 0, number = 0;
    if (words.size() < 3 || !parseHex32(words[0], use) || !parseHex32(words[1], key) ||
        !parseHex32(words[2], number))
      return 2;
    // Undoes textKey: 0x1234FF splits into identifier 0x1234 and axis -1.
    DgTextEintrag t{key >> 8, number, static_cast<std::int8_t>(key & 0xFF), static_cast<std::int8_t>(use),
                    {},       {}};
    const std::string value = doc.get(language, languageKey(t), kEmpty);
    const auto text = splitWords(value);
    if (!text.empty() && text[0] != kEmpty) {
      t.text = fromFileWord(text[0], kTextChars);
      if (text.size() >= 2) t.unit = fromFileWord(text[1], kTextChars);
    } else {
      AufzeichnungsKanalDef ref;
      ref.identifier = t.identifier, ref.axis = t.axis, ref.number = t.number;
      // The current language has no text for this key, so name and unit come from the catalogue.
      // The caller is told to write the file, so that the next read finds them there.
      const int at = findCatalogueEntry(x_catalogue, t.identifier, t.axis, t.number);
      if (at < 0) return 2;
      t.text = catalogueName(x_catalogue[static_cast<std::size_t>(at)], ref);
      t.unit = x_catalogue[static_cast<std::size_t>(at)].secondText;
      rewrite = true;
    }
    x_texts.push_back(std::move(t));
  }
  return 0;
}

int CParaListeDlg::ReadTexts() {
  x_texts.clear();
  const std::string path = TextsPath();
  // No text file yet means no texts, which is not an error.
  if (!platform::fs::exists(path)) return 0;
  ProfileDocument doc;
  bool rewrite = false;
  if (!loadDocument(path, doc) || ReadTextsFrom(doc, rewrite) != 0) {
    x_texts.clear();
    ShowFileMessage(DiagText::kReadFailed, path);
    return 2;
  }
  if (rewrite) WriteTexts();
  return 0;
}

int CParaListeDlg::WriteTexts() {
  std::vector<platform::profile::Entry> numbers, texts;
  for (std::size_t i = 0; i < x_texts.size(); ++i) {
    const DgTextEintrag& t = x_texts[i];
    numbers.emplace_back(
        "Text" + std::to_string(i + 1),
        platform::text::format("%X %06llX %08X", static_cast<unsigned>(t.useCount),
                               static_cast<unsigned long long>(textKey(t.identifier, t.axis)), t.number));
    std::string value = toFileWord(t.text);
    // Without a unit no second word is written, which ReadTextsFrom reads back as no unit.
    if (t.unit) value.append(" ").append(toFileWord(*t.unit));
    texts.emplace_back(languageKey(t), value);
  }
  const std::string language = x_context.languagePrefix + "Text";
  const std::string path = TextsPath();
  const int rc = platform::profile::update(path, [&](ProfileDocument& doc) {
    doc.set("Allg", "Name", kDgTxt);
    doc.set("Allg", "AnzT", std::to_string(x_texts.size()));
    // Both sections are removed and built anew, because keys of erased texts would otherwise
    // remain. Sections of other languages are left as they are, and gaps in them are filled when
    // they are next read.
    doc.removeSection("TextNr");
    doc.setSection("TextNr", numbers);
    doc.removeSection(language);
    doc.setSection(language, texts);
    return true;
  });
  if (rc == 0) return 0;
  ShowFileMessage(DiagText::kWriteFailed, path);
  return 1;
}

int CParaListeDlg::ResolveList(ParamListe& list, const std::string& folder, const std::string& file, int k) {
  if (ReadParamList(list, folder, file, k, x_context.controller) != 0) return ResolveResult::kUnreadable;
  if (list.empty()) return ResolveResult::kOk;  // nothing to name
  int result = ResolveResult::kOk;
  // ReadTexts has already shown a message when it fails, so this flag prevents a second one.
  bool shown = false;
  if (ReadCatalogueEntries(kCatalogueSection) != 0) {
    result = ResolveResult::kUnreadable;
  } else if (ReadTexts() != 0) {
    result = ResolveResult::kUnreadable;
    shown = true;
  }
  for (std::size_t i = 0; i < list.size() && result == ResolveResult::kOk; ++i) {
    const DgTextEintrag* t = FindText(list.refs[i]);
    if (!t) {
      // One entry without a text fails the whole list, which is emptied below rather than returned
      // half named.
      result = ResolveResult::kNoText;
      break;
    }
    list.descs[i].name = t->text;
    list.descs[i].unit = t->unit;
  }
  FreeCatalogue();
  if (result == ResolveResult::kOk) return result;
  list.clear();
  if (!shown) ShowFileMessage(DiagText::kReadFailed, joinPath(folder, file));
  return result;
}

bool CParaListeDlg::DescribeFromCatalogue(const AufzeichnungsKanalDef& ref, ParaBeschreibung& d) const {
  const int at = findCatalogueEntry(x_catalogue, ref.identifier, ref.axis, ref.number);
  if (at < 0) return false;
  const BusObjektDef& e = x_catalogue[static_cast<std::size_t>(at)];
  d.digits = e.maxDigits;
  d.decimals = e.maxDecimals;
  d.writable = e.writable;
  d.colour = e.colour;
  // Name and unit are left to the caller; the layout starts unset.
  std::fill(std::begin(d.layout), std::end(d.layout), kUnset);
  return true;
}

// An entry that was in the old list keeps its description. For a new one the format comes from the
// catalogue, and an existing text is preferred to the catalogue's name.
int CParaListeDlg::FillDescriptions(const ParamListe& oldList, ParamListe& newList, const std::string& folder,
                                    const std::string& file, int k) {
  if (ReadCatalogueEntries(kCatalogueSection) != 0 || ReadTexts() != 0) return FillResult::kUnreadable;
  newList.descs.resize(newList.size());
  for (std::size_t i = 0; i < newList.size(); ++i) {
    AufzeichnungsKanalDef& ref = newList.refs[i];
    ParaBeschreibung& d = newList.descs[i];
    ref.controller = x_context.controller;
    const auto old = std::find_if(oldList.refs.begin(), oldList.refs.end(),
                                  [&](const AufzeichnungsKanalDef& o) { return sameKey(o, ref); });
    if (old != oldList.refs.end()) {
      d = oldList.descs[static_cast<std::size_t>(old - oldList.refs.begin())];
      AddTextUse(ref, d.name.value_or(""), d.unit);
      continue;
    }
    // Returns before the new list is written, so the list file keeps its former content; uses
    // counted so far exist in memory alone.
    if (!DescribeFromCatalogue(ref, d)) return FillResult::kUnknownEntry;
    if (DgTextEintrag* t = FindText(ref)) {
      if (t->useCount < 127) ++t->useCount;
      d.name = t->text;
      d.unit = t->unit;
      continue;
    }
    // The index cannot be -1 here, because DescribeFromCatalogue has just found the same key.
    const BusObjektDef& e = x_catalogue[static_cast<std::size_t>(
        findCatalogueEntry(x_catalogue, ref.identifier, ref.axis, ref.number))];
    d.name = catalogueName(e, ref);
    d.unit = e.secondText;
    AddTextUse(ref, *d.name, d.unit);
  }
  // Released after the new uses are counted. A text used by both lists goes from 1 to 2 and back
  // to 1; the other way round it would reach 0 and be erased in between.
  for (const AufzeichnungsKanalDef& o : oldList.refs) ReleaseText(o);
  if (WriteParamList(newList, folder, file, k) != 0 || WriteTexts() != 0) return FillResult::kUnreadable;
  return FillResult::kOk;
}

int CParaListeDlg::ApplyCatalogueNames(ParamListe& list, const std::string& listName) {
  if (ReadCatalogueEntries(listName) != 0) return 1;
  int result = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int at =
        findCatalogueEntry(x_catalogue, list.refs[i].identifier, list.refs[i].axis, list.refs[i].number);
    if (at < 0) {
      // Entries before the unknown one have already been renamed when 4 is returned.
      result = 4;
      break;
    }
    const BusObjektDef& e = x_catalogue[static_cast<std::size_t>(at)];
    list.descs[i].name = catalogueName(e, list.refs[i]);
    // A catalogue entry without a unit leaves the list's own unit in place.
    if (e.secondText) list.descs[i].unit = e.secondText;
  }
  FreeCatalogue();
  return result;
}

int CParaListeDlg::ApplyUserTexts(ParamListe& list) {
  // The catalogue is not loaded here, so a text missing in the current language can be filled in
  // only if the caller has loaded it before; otherwise the result is 2.
  if (ReadTexts() != 0) return 2;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const DgTextEintrag* t = FindText(list.refs[i]);
    if (!t) return 4;
    list.descs[i].name = t->text;
    list.descs[i].unit = t->unit;
  }
  return 0;
}

int CParaListeDlg::GetParamAttribute(const AufzeichnungsKanalDef& ref) {
  if (ReadCatalogueEntries(kCatalogueSection) != 0) return -1;
  const int at = findCatalogueEntry(x_catalogue, ref.identifier, ref.axis, ref.number);
  // Copied out before the catalogue is freed. Unreadable catalogue and unknown parameter both give
  // -1.
  const int attribute = at < 0 ? -1 : x_catalogue[static_cast<std::size_t>(at)].attribute;
  FreeCatalogue();
  return attribute;
}

int CParaListeDlg::ReadDawList(ParamListe& list) {
  list.clear();
  const std::string& path = x_context.definitionPath;
  if (path.empty() || !platform::fs::exists(path)) return 0;
  ProfileDocument doc;
  long n = 0;
  bool ok = loadDocument(path, doc) && doc.get("Allg", "Name", kEmpty) == project::model::lastComponent(path);
  const std::string anz = doc.get("DAW", "Anza", kEmpty);
  // A count of 0 is valid and gives an empty list.
  ok = ok && anz != kEmpty && platform::text::scanInt(anz, n) && n >= 0 &&
       static_cast<std::size_t>(n) <= kMaxListEntries;
  for (long i = 1; ok && i <= n; ++i) {
    const std::string line = doc.get("DAW", "Kan" + std::to_string(i), kEmpty);
    const auto w = splitWords(line);
    AufzeichnungsKanalDef r;
    ParaBeschreibung d;
    std::uint32_t axis = 0, decimals = 0;
    // A line holds identifier, number and axis in hex, then name, unit and the decimals in hex:
    // "1A 2 FFFFFFFF Speed rpm 3" means axis -1 and three decimals. One bad line discards the
    // whole list.
    ok = w.size() >= 6 && parseHex32(w[0], r.identifier) && parseHex32(w[1], r.number) &&
         parseHex32(w[2], axis) && parseHex32(w[5], decimals);
    if (!ok) break;
    r.axis = static_cast<std::int8_t>(static_cast<std::int32_t>(axis));
    r.controller = x_context.controller;
    d.name = fromFileWord(w[3], kTextChars);
    d.unit = fromFileWord(w[4], kTextChars);
    d.decimals = static_cast<std::uint8_t>(decimals);
    list.append(r, d);
  }
  if (ok) return 0;
  list.clear();
  ShowFileMessage(DiagText::kReadFailed, path);
  return 1;
}

int CParaListeDlg::EditList(ParamListe& list, const std::string& folder, const std::string& file, int k,
                            const std::string& listName, const DialogRunner& runDialog) {
  // Also the result when catalogue or texts cannot be read, so the caller sees a failed load as a
  // cancelled dialog.
  int result = EditListResult::kCancelled;
  if (LoadCatalogue(listName) == 0 && ReadTexts() == 0) {
    ParaListeModel model(*this, list);
    result = runDialog ? runDialog(model) : EditListResult::kCancelled;
    if (result == EditListResult::kConfirmed) {
      // The texts first: a list never names a text that is not written. A
      // failed write is shown; the edits stay with the caller, which writes
      // the list again when its windows close.
      if (WriteTexts() == 0) WriteParamList(list, folder, file, k);
    }
  }
  FreeCatalogue();
  // Text changes from a dialog that was not confirmed are dropped here, and the next use reads the
  // file again.
  x_texts.clear();
  return result;
}

}  // namespace masks::diag
