#pragma once
// A list of recently opened files kept in a settings section, most recent
// first: the framework's "Recent File List" with values "File1".."File4", or
// the viewer's "OpenHistory" with values "0".."4".

#include <QString>
#include <QStringList>

#include "platform/settings/SettingsStore.h"

namespace platform::settings {

class RecentFileList {
 public:
  // Value i (0-based) of the list is named nameFormat.arg(firstNumber + i).
  RecentFileList(SettingsStore& store, QString section, QString nameFormat, int firstNumber, int maxCount);

  // Reads the values in order, stopping at the first missing or empty one.
  void read();
  const QStringList& entries() const { return entries_; }

  // Puts the file on top (moving it when listed, dropping the oldest beyond
  // maxCount) and writes the list. False when nothing changed (it was on top
  // already) or the list could not be written; then the list stays as it was.
  bool add(const QString& path);
  // Takes the file out and writes the list; false when it was not listed or
  // the list could not be written.
  bool remove(const QString& path);

 private:
  bool store(const QStringList& entries);
  QString valueName(int index) const;

  SettingsStore& store_;
  QString section_;
  QString nameFormat_;
  int firstNumber_;
  int maxCount_;
  QStringList entries_;
};

}  // namespace platform::settings
