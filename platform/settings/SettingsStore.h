#pragma once
// One registry key of the Windows original as a settings file of the user:
// key "\Software\Zandrel\Kurvana\V1.0\" is the file
// <config folder>/Zandrel/Kurvana/V1.0.ini (a leading "Software" is dropped,
// '\' and '/' both separate). Its sub-keys ("Options", "Recent File List")
// are sections of that file; an empty section holds the key's own values.
// Values are strings, 32-bit integers or bytes. Every write goes to disk at
// once, through a temporary file, and reports failure.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QSettings;

namespace platform::settings {

class SettingsStore {
 public:
  explicit SettingsStore(const QString& keyPath);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // False for a key path that is empty or has a "." or ".." part; such a
  // store reads nothing and writes nothing.
  bool isValid() const { return settings_ != nullptr; }
  QString filePath() const;

  // nullopt when the value is missing (or, for integers, not a number).
  std::optional<QString> readString(const QString& section, const QString& name) const;
  std::optional<qint32> readInt(const QString& section, const QString& name) const;
  std::optional<QByteArray> readBinary(const QString& section, const QString& name) const;
  QString readString(const QString& section, const QString& name, const QString& def) const;
  qint32 readInt(const QString& section, const QString& name, qint32 def) const;

  bool writeString(const QString& section, const QString& name, const QString& value);
  bool writeInt(const QString& section, const QString& name, qint32 value);
  bool writeBinary(const QString& section, const QString& name, const QByteArray& value);
  bool remove(const QString& section, const QString& name);
  bool removeSection(const QString& section);

  // Value names of a section, in no particular order.
  QStringList names(const QString& section) const;

 private:
  bool write(const QString& section, const QString& name, const QVariant* value);
  bool flush();

  std::unique_ptr<QSettings> settings_;
};

}  // namespace platform::settings
