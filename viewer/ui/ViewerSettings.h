#pragma once
// The viewer's options, curve colours and window state in the user's
// settings file for the key "\Software\Zandrel\Kurvana\V1.0\": booleans as
// 0 and 1, colours 0x00BBGGRR by curve number, the main window's geometry
// and state as Qt saves them. Unreadable values keep their defaults;
// failures while writing are ignored, as the store of the Windows original.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

#include "platform/settings/SettingsStore.h"

namespace viewer {
class TKurven;
}

namespace viewer::ui {

// Option names and their defaults.
struct OptionDef {
  const char* name;
  bool defaultValue;
};
inline constexpr OptionDef kOptColorPrint{"Color Print", false};
inline constexpr OptionDef kOptColorDisplay{"Color Display", true};
inline constexpr OptionDef kOptBlackBackground{"Black Background", false};
inline constexpr OptionDef kOptSaveQuery{"Save Query", true};
inline constexpr OptionDef kOptActiveClientQuery{"Active COM-Client Query", true};
inline constexpr OptionDef kOptOnlyOneInstance{"OnlyOneInstance", true};
inline constexpr OptionDef kOptMaxMdiChild{"MaxMDIChild", false};
inline constexpr OptionDef kOptAutoNorming{"AutoNorming", true};
inline constexpr OptionDef kOptUnitDependentNorming{"UnitDependentNorming", false};
inline constexpr OptionDef kOptNormingOnCurrentCurve{"NormingYAxisOnCurrentCurve", true};
inline constexpr OptionDef kOptShowGridLines{"ShowGridLines", true};
inline constexpr OptionDef kOptShowLegend{"ShowLegend", true};
inline constexpr OptionDef kOptShowValueAtCursor{"ShowValueAtCursor", true};
inline constexpr OptionDef kOptExtensionLinkQuery{"ExtensionLinkQuery", false};
inline constexpr OptionDef kOptPrintAsBitmap{"PrintAsBitmap", false};
inline constexpr const char* kOptMaxMdiChildCount = "MaxMDIChildCount";

class ViewerSettings {
 public:
  ViewerSettings();

  std::optional<bool> ReadOption(const char* name) const;
  bool Option(const OptionDef& def) const { return ReadOption(def.name).value_or(def.defaultValue); }
  void WriteOption(const char* name, bool value);
  std::optional<qint32> ReadOptionInteger(const char* name) const;
  void WriteOptionInteger(const char* name, qint32 value);
  // The window limit, at least 1 (9 by default).
  int WindowLimit() const;

  // The stored colour of curve n, else the palette's: light for paper and
  // white screens, dark for a black screen background.
  std::uint32_t CurveColour(int n, bool paper) const;
  void StoreCurveColour(int n, std::uint32_t colour, bool paper);
  // Farbe and Druckfarbe of the curve at index, or of every curve for -1.
  void AssignColours(TKurven& kurven, int index) const;

  // The main window's saved geometry and state; nullopt when none is stored.
  std::optional<QByteArray> ReadState(const char* name) const;
  void WriteState(const char* name, const QByteArray& value);

  // The stored language code of the program at this path ("EXE", "ENU"), or empty.
  static QString Language(const QString& programPath);
  // Stores "EXE" or "ENU" for the program; any other code is ignored (false).
  static bool StoreLanguage(const QString& programPath, const QString& code);

  platform::settings::SettingsStore& Store() { return store_; }

 private:
  platform::settings::SettingsStore store_;
};

}  // namespace viewer::ui
