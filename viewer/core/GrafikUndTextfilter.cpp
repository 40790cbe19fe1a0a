/*
 * Keeps a recording's description in a text file next to it. The path is derived from dateiname_,
 * reading splits the text into lines, and writing joins the curve set's lines again. Recording and
 * description are normally written in one step through MitBeschreibungSchreiben, whose producer
 * hands the recording's bytes to a sink.
 */
#include "viewer/core/GrafikUndTextfilter.h"

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "viewer/core/Kurven.h"
#include "viewer/core/RecordingErrors.h"

namespace viewer {

std::string TGrafikUndTextfilter::BeschreibungsDatei() const {
  const auto slash = dateiname_.find_last_of('/');
  const auto dot = dateiname_.find_last_of('.');
  // A dot in a directory name is no extension: "a.b/rec" gives "a.b/rec.TXT", while "a.b/rec.GRA"
  // gives the same name by replacement.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? dateiname_.substr(0, dot) : dateiname_) + ".TXT";
}

std::vector<std::string> TGrafikUndTextfilter::splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // CR LF counts as one break, a lone CR or LF as one too. "a\r\n\r\nb" gives "a", an empty line
    // and "b"; a break at the end adds no further line.
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

std::optional<std::vector<std::string>> TGrafikUndTextfilter::BeschreibungLesen() const {
  // Recordings copied from Windows may carry the description as "name.txt".
  const auto found = platform::fs::findExisting(BeschreibungsDatei());
  // A missing file is no error and differs from an empty one, which gives an empty list. A file
  // that exists but cannot be read raises.
  if (!found || platform::fs::isDirectory(*found)) return std::nullopt;
  std::string text;
  if (platform::fs::readFile(*found, text) != 0) {
    throw RecordingError("Die Beschreibungsdatei \"" + platform::text::utf8ToCp1252(*found) +
                         "\" kann nicht gelesen werden.");
  }
  return splitLines(text);
}

namespace {

std::string descriptionText(const std::vector<std::string>& lines) {
  std::string text;
  // The last line is ended as well; splitLines gives the same lines back as long as none contains
  // a break itself.
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

void TGrafikUndTextfilter::BeschreibungSchreiben() const {
  dateiSchreiben(BeschreibungsDatei(), descriptionText(kurven_.Beschreibung()));
}

void TGrafikUndTextfilter::MitBeschreibungSchreiben(const std::string& bytes) const {
  // Capturing by reference is enough, as the producer is used only during this call.
  MitBeschreibungSchreiben([&bytes](const platform::fs::ByteSink& sink) { return sink(bytes); });
}

void TGrafikUndTextfilter::MitBeschreibungSchreiben(
    const std::function<int(const platform::fs::ByteSink&)>& produce) const {
  const std::string description = BeschreibungsDatei();
  const std::string text = descriptionText(kurven_.Beschreibung());
  std::size_t failed = 0;
  const auto wholeText = [&text](const platform::fs::ByteSink& sink) { return sink(text); };
  // The order of the two entries matters: failed receives the index of the one that went wrong,
  // and 0 selects the recording's name for the message below.
  if (platform::fs::writeAtomicStreamed({{dateiname_, produce}, {description, wholeText}}, &failed) == 0) return;
  throw RecordingError("Die Datei \"" + platform::text::utf8ToCp1252(failed == 0 ? dateiname_ : description) +
                       "\" kann nicht erstellt werden.");
}

}  // namespace viewer
