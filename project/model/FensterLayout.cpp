/*
 * Holds the layout entries of a window family in a list searched by window number and carries them
 * to and from an INI file. The setters reach their entry through entryFor, which can add a missing
 * one; the getters use find and fall back to the defaults. ReadLayout appends what the file holds
 * to the list, and WriteLayout stores the list as a count and numbered sections. Key names and
 * value order in readEntry and fillLayout must stay in step, or stored layouts no longer load.
 */
#include "project/model/FensterLayout.h"

#include <algorithm>
#include <cstdio>

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ProfileDocument.h"
#include "platform/text/Text.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"

namespace project::model {
namespace {

using platform::profile::ProfileDocument;
using platform::text::format;

constexpr const char* kGeneral = "Allgemein";

// Reads n ints of a blank-separated value; false when fewer convert.
bool scanInts(const std::string& value, int n, int* out) {
  // The number of conversions is fixed by the format string, so a new n needs its own case. A
  // failed scan may already have overwritten part of out, which is why readEntry copies v only
  // after success.
  switch (n) {
    case 1:
      return std::sscanf(value.c_str(), "%d", &out[0]) == 1;
    case 2:
      return std::sscanf(value.c_str(), "%d%d", &out[0], &out[1]) == 2;
    case 4:
      return std::sscanf(value.c_str(), "%d%d%d%d", &out[0], &out[1], &out[2], &out[3]) == 4;
    default:
      return false;
  }
}

// Takes the keys one by one: a malformed value leaves its field at the default and turns the
// result false, while the other fields are still read.
bool readEntry(const ProfileDocument& doc, const std::string& section, FensterLayoutEintrag& e) {
  bool ok = true;
  const auto get = [&](const char* key) { return doc.get(section, key, kLayoutLeer); };
  int v[4];
  if (scanInts(get("Id"), 1, v))
    e.id = v[0];
  else
    ok = false;
  // "10 20 300 200" becomes left 10, top 20, right 300, bottom 200; "10 20 300" converts only
  // three numbers and leaves the default rectangle.
  if (scanInts(get("Groe"), 4, v))
    e.rect = {v[0], v[1], v[2], v[3]};
  else
    ok = false;
  if (scanInts(get("Aktv"), 1, v))
    e.aktiv = v[0];
  else
    ok = false;
  if (scanInts(get("SPos"), 2, v))
    e.scroll = {v[0], v[1]};
  else
    ok = false;
  if (scanInts(get("Show"), 1, v))
    e.show = v[0];
  else
    ok = false;
  if (scanInts(get("MPos"), 2, v))
    e.mpos = {v[0], v[1]};
  else
    ok = false;
  return ok;
}

void fillLayout(ProfileDocument& doc, const CFensterLayout& layout, const std::string& name,
                const std::string& countKey, const std::string& prefix) {
  doc.set(kGeneral, "Name", name);
  doc.set(kGeneral, countKey, std::to_string(layout.Entries().size()));
  int i = 0;
  // Sections count from 1, as ReadLayout expects: with the prefix "F" two entries go to F1 and F2.
  for (const auto& e : layout.Entries()) {
    const std::string section = prefix + std::to_string(++i);
    doc.set(section, "Id", format("%d", e.id));
    doc.set(section, "Groe", format("%d %d %d %d", e.rect.left, e.rect.top, e.rect.right, e.rect.bottom));
    // The trailing blank does not disturb reading, since sscanf stops after the number.
    doc.set(section, "Aktv", format("%d ", e.aktiv));
    doc.set(section, "SPos", format("%d %d", e.scroll.x, e.scroll.y));
    doc.set(section, "Show", format("%d", e.show));
    doc.set(section, "MPos", format("%d %d", e.mpos.x, e.mpos.y));
  }
}

}  // namespace

// The first match wins, which matters when a file held the same number twice.
FensterLayoutEintrag* CFensterLayout::find(int window) {
  for (auto& e : m_entries)
    if (e.id == window) return &e;
  return nullptr;
}

const FensterLayoutEintrag* CFensterLayout::find(int window) const {
  for (const auto& e : m_entries)
    if (e.id == window) return &e;
  return nullptr;
}

// existed stays false both for a newly created entry and for a refused number, so the setters'
// result does not tell these two apart.
FensterLayoutEintrag* CFensterLayout::entryFor(int window, bool anyNumber, bool& existed) {
  existed = false;
  if (auto* e = find(window)) {
    existed = true;
    return e;
  }
  if (!anyNumber && window >= kLayoutMaxWindowNumber) return nullptr;
  FensterLayoutEintrag e;
  e.id = window;
  m_entries.push_back(e);
  // A std::list does not move its elements, so this pointer outlives later insertions.
  return &m_entries.back();
}

bool CFensterLayout::SetGroesse(int window, int left, int top, int right, int bottom) {
  bool existed = false;
  if (auto* e = entryFor(window, false, existed)) e->rect = {left, top, right, bottom};
  return existed;
}

// An unknown window yields kUseDefault for left and top and 0 for right and bottom.
LayoutRect CFensterLayout::GetGroesse(int window) const {
  const auto* e = find(window);
  return e ? e->rect : FensterLayoutEintrag{}.rect;
}

bool CFensterLayout::SetShow(int window, int state) {
  bool existed = false;
  if (auto* e = entryFor(window, false, existed)) e->show = state;
  return existed;
}

int CFensterLayout::GetShow(int window) const {
  const auto* e = find(window);
  return e ? e->show : 0;
}

// Leaves the marks of other windows alone; call ClearAktiv first when just one may be active.
bool CFensterLayout::SetAktiv(int window) {
  bool existed = false;
  if (auto* e = entryFor(window, false, existed)) e->aktiv = 1;
  return existed;
}

void CFensterLayout::ClearAktiv() {
  for (auto& e : m_entries) e.aktiv = 0;
}

int CFensterLayout::GetAktiv(int window) const {
  const auto* e = find(window);
  return e ? e->aktiv : 0;
}

bool CFensterLayout::SetSPosX(int window, int x) {
  bool existed = false;
  if (auto* e = entryFor(window, false, existed)) e->scroll.x = x;
  return existed;
}

int CFensterLayout::GetSPosX(int window) const {
  const auto* e = find(window);
  return e ? e->scroll.x : 0;
}

bool CFensterLayout::SetSPosY(int window, int y) {
  bool existed = false;
  if (auto* e = entryFor(window, false, existed)) e->scroll.y = y;
  return existed;
}

int CFensterLayout::GetSPosY(int window) const {
  const auto* e = find(window);
  return e ? e->scroll.y : 0;
}

// Unlike the other setters this one also creates entries for numbers from kLayoutMaxWindowNumber
// upwards.
bool CFensterLayout::SetMPos(int window, int x, int y) {
  bool existed = false;
  if (auto* e = entryFor(window, true, existed)) e->mpos = {x, y};
  return existed;
}

LayoutPoint CFensterLayout::GetMPos(int window) const {
  const auto* e = find(window);
  return e ? e->mpos : LayoutPoint{};
}

int ReadLayout(CFensterLayout& layout, const std::string& iniPath, const std::string& countKey,
               const std::string& prefix) {
  const auto file = platform::fs::findExisting(nativePath(iniPath));
  if (!file || platform::fs::isDirectory(*file)) return 1;
  ProfileDocument doc;
  if (doc.load(*file) != 0) return 1;
  // A file written for another name is someone else's: ignored.
  if (doc.get(kGeneral, "Name", kLayoutLeer) != lastComponent(iniPath)) return 0;
  const long count = platform::text::toLong(doc.get(kGeneral, countKey, kLayoutLeer));
  // The count is never trusted beyond the sections the file holds: a damaged
  // "AnzF=2000000000" reads the entries present and reports the file as bad.
  const long present = static_cast<long>(doc.sectionNames().size());
  int result = count > present ? kLayoutFormatError : 0;
  // A count of zero or less reads nothing and still returns 0.
  for (long i = 1; i <= std::min(count, present); ++i) {
    FensterLayoutEintrag e;
    if (!readEntry(doc, prefix + std::to_string(i), e)) result = kLayoutFormatError;
    // A partly malformed entry is kept with defaults in the bad fields, so one damaged value does
    // not cost the window its other settings. Entries already in the layout stay in front and win
    // in find.
    layout.m_entries.push_back(e);
  }
  return result;
}

int WriteLayout(const CFensterLayout& layout, const std::string& iniPath, const std::string& countKey,
                const std::string& prefix) {
  // One locked read-change-write; a file that cannot be read is left alone.
  const int err = platform::profile::update(resolvedPath(iniPath), [&](ProfileDocument& doc) {
    fillLayout(doc, layout, lastComponent(iniPath), countKey, prefix);
    return true;
  });
  return err == 0 ? 0 : kLayoutFormatError;
}

}  // namespace project::model
