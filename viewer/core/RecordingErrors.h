#pragma once
// Errors of the recording file filters; the window that started the
// operation shows the message (Windows-1252 text).

#include <stdexcept>

namespace viewer {

class RecordingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file is not a recording of the expected layout.
class DateiStrukturFehlerException : public RecordingError {
 public:
  using RecordingError::RecordingError;
};

// A file added to an open recording has another value count or interval.
class HinzuladenFehlerException : public RecordingError {
 public:
  HinzuladenFehlerException()
      : RecordingError(
            "Die Werteanzahl oder das Zeitintervall stimmt nicht \xFC"
            "berein.") {}
};

inline constexpr const char* kSignaturFehlerText = "Die Dateikennung oder Versionsnummer ist nicht korrekt.";
// The header announces more than the file holds, or a negative value count.
inline constexpr const char* kDateiZuKurzText = "Die Datei ist k\xFCrzer, als ihr Kopf angibt.";
inline constexpr const char* kWerteanzahlFehlerText = "Die Werteanzahl der Datei ist ung\xFCltig.";
// An encoding byte other than integer (0) or 6-byte real (1), and a header
// description longer than its 99 characters, are refused rather than guessed.
inline constexpr const char* kKodierungFehlerText = "Die Kodierung der Werte ist unbekannt.";
inline constexpr const char* kBeschreibungFehlerText =
    "Die Beschreibung im Dateikopf ist l\xE4nger als 99 Zeichen.";

}  // namespace viewer
