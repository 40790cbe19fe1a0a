/*
 * Chooses a filter by file extension and holds what the filters share: checks before adding to a
 * set, the handover of read curves, and error messages. LoadRecording and SaveRecording create a
 * filter for one operation and drop it afterwards. A reader calls pruefeHinzuladen before it reads
 * the values and uebernehmen once everything has been read, so a failed read leaves the existing
 * curves in place.
 */
#include "viewer/core/Grafikfilter.h"

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "viewer/core/GraGrafikfilter.h"
#include "viewer/core/GrfGrafikfilter.h"
#include "viewer/core/Kurven.h"
#include "viewer/core/RecordingErrors.h"

namespace viewer {

// The result includes the dot, "dir/rec.gra" giving ".GRA"; it is empty when the last dot belongs
// to a directory.
std::string upperExtension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return platform::text::toUpperAscii(path.substr(dot));
}

TGrafikfilter::TGrafikfilter(TKurven& kurven, std::string dateiname)
    : kurven_(kurven), dateiname_(std::move(dateiname)) {}

TGrafikfilter::~TGrafikfilter() = default;

void TGrafikfilter::pruefeHinzuladen(int werteanzahl, double zeitabstand) const {
  if (kurven_.Anzahl() == 0) return;
  // All curves of a set share one sample count and interval. The interval is compared exactly,
  // without tolerance.
  if (werteanzahl != kurven_.Werteanzahl() || zeitabstand != kurven_.Zeitabstand()) {
    throw HinzuladenFehlerException();
  }
}

void TGrafikfilter::uebernehmen(std::vector<std::unique_ptr<TKurve>> gelesen, int werteanzahl,
                                double zeitabstand, double triggerzeit) {
  // Must be noted before the loop, since adding curves changes the count.
  const bool leer = kurven_.Anzahl() == 0;
  // Takes a difference, not the new count: from 100 to 250 samples it is 150. An empty set is
  // brought to the file's length before its curves arrive.
  if (leer) kurven_.WerteanzahlAendern(true, werteanzahl - kurven_.Werteanzahl());
  for (auto& k : gelesen) kurven_.Hinzufuegen(std::move(k));
  // Curves added to a filled set leave its interval and trigger time as they are.
  if (!leer) return;
  kurven_.SetZeitabstand(zeitabstand);
  kurven_.SetTriggerzeit(triggerzeit);
}

// The message is split after the hex escape because the following f would count as another hex
// digit.
void TGrafikfilter::cannotOpen() const {
  throw RecordingError("Die Datei \"" + platform::text::utf8ToCp1252(dateiname_) +
                       "\" kann nicht ge\xF6"
                       "ffnet werden.");
}

void TGrafikfilter::dateiSchreiben(const std::string& path, const std::string& bytes) const {
  if (platform::fs::writeAtomic(path, bytes) != 0) {
    throw RecordingError("Die Datei \"" + platform::text::utf8ToCp1252(path) +
                         "\" kann nicht erstellt werden.");
  }
}

std::unique_ptr<TGrafikfilter> CreateFilter(TKurven& kurven, const std::string& dateiname) {
  const std::string ext = upperExtension(dateiname);
  if (ext == ".GRF") return std::make_unique<TGrfGrafikfilter>(kurven, dateiname);
  if (ext == ".GRA") return std::make_unique<TGraGrafikfilter>(kurven, dateiname);
  // Also reached for a name without extension, for which ext is empty.
  throw RecordingError("F\xFCr diese Erweiterung existiert kein Dateifilter.");
}

// Number texts of the filters never depend on the locale, so no decimal
// separator needs to be switched around the operation.
void LoadRecording(TKurven& kurven, const std::string& dateiname) {
  CreateFilter(kurven, dateiname)->Lesen();
}

// The extension alone decides the format written, whatever format the curves were loaded from.
void SaveRecording(TKurven& kurven, const std::string& dateiname) {
  CreateFilter(kurven, dateiname)->Schreiben();
}

}  // namespace viewer
