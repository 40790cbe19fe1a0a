/*
 * Keeps a list of file names, newest first, in numbered values of one settings section. Changes
 * are made on a copy, which replaces the list in memory only after every value was stored.
 */
#include "platform/settings/RecentFileList.h"

#include <utility>

namespace platform::settings {

RecentFileList::RecentFileList(SettingsStore& store, QString section, QString nameFormat, int firstNumber,
                               int maxCount)
    : store_(store),
      section_(std::move(section)),
      nameFormat_(std::move(nameFormat)),
      firstNumber_(firstNumber),
      maxCount_(maxCount > 0 ? maxCount : 1) {}

QString RecentFileList::valueName(int index) const { return nameFormat_.arg(firstNumber_ + index); }

void RecentFileList::read() {
  entries_.clear();
  for (int i = 0; i < maxCount_; ++i) {
    const QString value = store_.readString(section_, valueName(i), QString());
    // The first empty value ends the list; later ones are not read.
    if (value.isEmpty()) break;
    entries_.append(value);
  }
}

// File names are compared exactly: on this system names that differ in
// letter case are different files.
bool RecentFileList::add(const QString& path) {
  if (path.isEmpty() || (!entries_.isEmpty() && entries_.front() == path)) return false;
  QStringList next = entries_;
  // A known name moves to the front: with room for three, adding c to a, b, c gives c, a, b.
  next.removeAll(path);
  next.prepend(path);
  while (next.size() > maxCount_) next.removeLast();
  return store(next);
}

bool RecentFileList::remove(const QString& path) {
  if (!entries_.contains(path)) return false;
  QStringList next = entries_;
  next.removeAll(path);
  return store(next);
}

bool RecentFileList::store(const QStringList& entries) {
  bool ok = true;
  for (int i = 0; i < maxCount_; ++i) {
    // The store call stands before ok, so a failure does not skip the remaining slots. Slots past
    // the end are removed, or read() would bring old names back.
    ok = (i < entries.size() ? store_.writeString(section_, valueName(i), entries[i])
                             : store_.remove(section_, valueName(i))) &&
         ok;
  }
  if (!ok) return false;
  entries_ = entries;
  return true;
}

}  // namespace platform::settings
