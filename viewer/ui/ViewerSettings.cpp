/*
 * Reads and writes the viewer's preferences through a settings store, with fallbacks applied on
 * reading and not stored. Options, colours and window state go through the store each object
 * holds, in separate sections. Curve colours come from a stored value first and from the palette
 * otherwise, and AssignColours copies the result into the curves. The language lives under another
 * key, so its static methods open a store of their own for each call.
 */
#include "viewer/ui/ViewerSettings.h"

#include <QFileInfo>
#include <QUrl>

#include "viewer/core/CurvePalette.h"
#include "viewer/core/Kurven.h"
#include "viewer/ui/KurvanaConstants.h"

namespace viewer::ui {
namespace {

QString name(const char* text) { return QString::fromLatin1(text); }

// Program paths are value names; their separators would open sub-keys in
// the file, so they are percent-encoded.
QString languageValueName(const QString& programPath) {
  // Links are resolved so that each way to reach a program finds the same entry. The result is
  // empty for a file that does not exist, and then the path is used as given.
  QString canonical = QFileInfo(programPath).canonicalFilePath();
  if (canonical.isEmpty()) canonical = programPath;
  // For example, "/opt/a b" becomes "%2Fopt%2Fa%20b".
  return QString::fromLatin1(QUrl::toPercentEncoding(canonical));
}

}  // namespace

ViewerSettings::ViewerSettings() : store_(name(kKurvanaKeyPath)) {}

std::optional<bool> ViewerSettings::ReadOption(const char* option) const {
  const auto v = store_.readInt(name(kOptionsSection), name(option));
  // A missing value stays distinct from a stored 0, so that Option can apply the default only when
  // nothing is stored.
  if (!v) return std::nullopt;
  return *v != 0;
}

void ViewerSettings::WriteOption(const char* option, bool value) {
  store_.writeInt(name(kOptionsSection), name(option), value ? 1 : 0);
}

std::optional<qint32> ViewerSettings::ReadOptionInteger(const char* option) const {
  return store_.readInt(name(kOptionsSection), name(option));
}

void ViewerSettings::WriteOptionInteger(const char* option, qint32 value) {
  store_.writeInt(name(kOptionsSection), name(option), value);
}

int ViewerSettings::WindowLimit() const {
  const qint32 limit = ReadOptionInteger(kOptMaxMdiChildCount).value_or(kDefaultWindowLimit);
  // A stored 0 or negative number would allow no window at all, so it counts as 1.
  return limit < 1 ? 1 : limit;
}

std::uint32_t ViewerSettings::CurveColour(int n, bool paper) const {
  const char* section = paper ? kSeriesPrintingColourSection : kSeriesColourSection;
  // A stored colour wins whatever the background is; only the palette's choice depends on the
  // background option. Paper always takes the light set.
  if (const auto stored = store_.readInt(name(section), QString::number(n)))
    return static_cast<std::uint32_t>(*stored);
  const bool light = paper || !Option(kOptBlackBackground);
  return DefaultCurveColour(n, light);
}

void ViewerSettings::StoreCurveColour(int n, std::uint32_t colour, bool paper) {
  const char* section = paper ? kSeriesPrintingColourSection : kSeriesColourSection;
  // The store holds signed 32-bit integers; the cast here and the one in CurveColour cancel out,
  // so the bits come back unchanged.
  store_.writeInt(name(section), QString::number(n), static_cast<qint32>(colour));
}

// A negative index covers all curves, and with no curves last is -1 and the loop does not run. An
// index past the end changes nothing.
void ViewerSettings::AssignColours(TKurven& kurven, int index) const {
  const int first = index < 0 ? 0 : index;
  const int last = index < 0 ? kurven.Anzahl() - 1 : index;
  for (int i = first; i <= last && i < kurven.Anzahl(); ++i) {
    kurven.Kurve(i)->SetFarbe(CurveColour(i, false));
    kurven.Kurve(i)->SetDruckfarbe(CurveColour(i, true));
  }
}

std::optional<QByteArray> ViewerSettings::ReadState(const char* value) const {
  return store_.readBinary(name(kStateSection), name(value));
}

void ViewerSettings::WriteState(const char* value, const QByteArray& bytes) {
  store_.writeBinary(name(kStateSection), name(value), bytes);
}

QString ViewerSettings::Language(const QString& programPath) {
  const platform::settings::SettingsStore locales(name(kLocalesKeyPath));
  return locales.readString(QString(), languageValueName(programPath), QString());
}

// Other codes are turned away before the store is opened; otherwise the result is the one
// writeString reports.
bool ViewerSettings::StoreLanguage(const QString& programPath, const QString& code) {
  if (code != QLatin1String(kLanguageGerman) && code != QLatin1String(kLanguageEnglish)) return false;
  platform::settings::SettingsStore locales(name(kLocalesKeyPath));
  return locales.writeString(QString(), languageValueName(programPath), code);
}

}  // namespace viewer::ui
