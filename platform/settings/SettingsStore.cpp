/*
 * Turns a key path into one INI file under the configuration folder and serves typed reads and
 * writes from a QSettings object opened on it. That object exists only when the path was accepted,
 * and the public methods test for it before they use it. Changes run through write() or
 * removeSection() and end in flush(), which syncs and turns the QSettings status into the returned
 * bool.
 */
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QSettings>

#include "platform/settings/ConfigFolder.h"

namespace platform::settings {
namespace {

// "\Software\Zandrel\Kurvana\V1.0\" -> "Zandrel/Kurvana/V1.0"; empty when
// the path would not stay inside the configuration folder.
QString relativeFilePath(const QString& keyPath) {
  QString normal = keyPath;
  normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
  QStringList parts = normal.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // One leading part is dropped, whatever its letter case; a later "Software" stays a folder name.
  if (!parts.isEmpty() && parts.front().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
    parts.removeFirst();
  if (parts.isEmpty()) return {};
  for (const QString& part : parts) {
    // Whole parts are compared, so the dots in "V1.0" pass.
    if (part == QLatin1String(".") || part == QLatin1String("..")) return {};
  }
  return parts.join(QLatin1Char('/'));
}

// QSettings takes '/' as its group separator: "Options" and "x" give "Options/x", while an empty
// section gives a top-level key.
QString settingsKey(const QString& section, const QString& name) {
  return section.isEmpty() ? name : section + QLatin1Char('/') + name;
}

}  // namespace

SettingsStore::SettingsStore(const QString& keyPath) {
  const QString relative = relativeFilePath(keyPath);
  if (relative.isEmpty()) return;
  // The suffix is appended, not swapped: "V1.0" becomes "V1.0.ini". The folder is asked for once,
  // here, so a store keeps its file when the folder changes later.
  const QString file = QDir(configFolder()).filePath(relative + QLatin1String(".ini"));
  settings_ = std::make_unique<QSettings>(file, QSettings::IniFormat);
}

// Defined here because the header only declares QSettings, and unique_ptr needs the full type to
// delete it.
SettingsStore::~SettingsStore() = default;

QString SettingsStore::filePath() const { return settings_ ? settings_->fileName() : QString(); }

std::optional<QString> SettingsStore::readString(const QString& section, const QString& name) const {
  if (!settings_) return std::nullopt;
  const QVariant v = settings_->value(settingsKey(section, name));
  // An absent value gives an invalid variant; a stored empty string is valid and is returned as an
  // empty string.
  if (!v.isValid()) return std::nullopt;
  return v.toString();
}

std::optional<qint32> SettingsStore::readInt(const QString& section, const QString& name) const {
  if (!settings_) return std::nullopt;
  const QVariant v = settings_->value(settingsKey(section, name));
  bool ok = false;
  const qint32 value = v.toInt(&ok);
  if (!v.isValid() || !ok) return std::nullopt;
  return value;
}

std::optional<QByteArray> SettingsStore::readBinary(const QString& section, const QString& name) const {
  if (!settings_) return std::nullopt;
  const QVariant v = settings_->value(settingsKey(section, name));
  if (!v.isValid()) return std::nullopt;
  return v.toByteArray();
}

QString SettingsStore::readString(const QString& section, const QString& name, const QString& def) const {
  return readString(section, name).value_or(def);
}

qint32 SettingsStore::readInt(const QString& section, const QString& name, qint32 def) const {
  return readInt(section, name).value_or(def);
}

bool SettingsStore::writeString(const QString& section, const QString& name, const QString& value) {
  const QVariant v(value);
  return write(section, name, &v);
}

bool SettingsStore::writeInt(const QString& section, const QString& name, qint32 value) {
  const QVariant v(value);
  return write(section, name, &v);
}

bool SettingsStore::writeBinary(const QString& section, const QString& name, const QByteArray& value) {
  const QVariant v(value);
  return write(section, name, &v);
}

bool SettingsStore::remove(const QString& section, const QString& name) {
  return write(section, name, nullptr);
}

bool SettingsStore::removeSection(const QString& section) {
  // QSettings::remove() with an empty key would clear the whole file, so an empty section is
  // refused.
  if (!settings_ || section.isEmpty()) return false;
  settings_->remove(section);
  return flush();
}

QStringList SettingsStore::names(const QString& section) const {
  if (!settings_) return {};
  if (section.isEmpty()) return settings_->childKeys();
  // childKeys() lists the current group only. Without endGroup() later keys would be looked up
  // below this section.
  settings_->beginGroup(section);
  const QStringList keys = settings_->childKeys();
  settings_->endGroup();
  return keys;
}

bool SettingsStore::write(const QString& section, const QString& name, const QVariant* value) {
  // With section and name both empty the key would be empty too, and remove() would clear the
  // file.
  if (!settings_ || name.isEmpty()) return false;
  if (value) {
    settings_->setValue(settingsKey(section, name), *value);
  } else {
    settings_->remove(settingsKey(section, name));
  }
  return flush();
}

bool SettingsStore::flush() {
  settings_->sync();
  if (settings_->status() == QSettings::NoError) return true;
  // A fresh object, so that the failure does not stick to later writes.
  const QString file = settings_->fileName();
  settings_ = std::make_unique<QSettings>(file, QSettings::IniFormat);
  return false;
}

}  // namespace platform::settings
