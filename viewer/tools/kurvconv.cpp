// Converts recordings between the text (.GRA) and binary (.GRF) formats,
// dumps a recording's channels, and draws a recording's chart with its
// legend into a PNG, for tests and for support.
//
//   kurvconv SOURCE TARGET                 format of each by its extension
//   kurvconv --dump FILE                   header, channels, description and values
//   kurvconv --png FILE OUT [WxH] [--sw]   chart and legend (--sw: black and white)

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "viewer/tools/ChartPicture.h"

#include "platform/text/Text.h"
#include "viewer/core/Grafikfilter.h"
#include "viewer/core/Kurven.h"

namespace {

using platform::text::cp1252ToUtf8;
using platform::text::format;

int usage() {
  std::fputs(
      "Aufruf: kurvconv QUELLE ZIEL\n"
      "        kurvconv --dump DATEI\n"
      "        kurvconv --png DATEI BILD [BREITExHOEHE] [--sw]\n",
      stderr);
  return 2;
}

void dumpChannels(viewer::TKurven& set) {
  for (int c = 0; c < set.LogischeAnzahl(); ++c) {
    const viewer::TKurve* k = set.LogischeKurve(c);
    std::printf("Kanal %d: \"%s\" [%s] Achse %d Adresse %d Parameter %d Format %s\n", c,
                cp1252ToUtf8(k->Name()).c_str(), cp1252ToUtf8(k->Einheit()).c_str(), k->Achse(), k->Adresse(),
                k->Parameter(), cp1252ToUtf8(k->Anzeigeformat()).c_str());
  }
}

void dumpValues(viewer::TKurven& set) {
  std::string header = "Zeit";
  for (int c = 0; c < set.LogischeAnzahl(); ++c) {
    header += '\t';
    header += cp1252ToUtf8(set.LogischeKurve(c)->Name());
  }
  std::puts(header.c_str());
  for (int i = 0; i < set.Werteanzahl(); ++i) {
    std::string row = format("%.10g", i * set.Zeitabstand());
    for (int c = 0; c < set.LogischeAnzahl(); ++c) row += format("\t%.10g", set.LogischeKurve(c)->Rohwert(i));
    std::puts(row.c_str());
  }
}

void dump(const std::string& file) {
  viewer::TKurven set;
  viewer::LoadRecording(set, file);
  std::printf("%s", format("Kan\xC3\xA4le: %d  Werte: %d  Zeitabstand: %.10g ms  Triggerzeit: %.10g ms\n",
                           set.LogischeAnzahl(), set.Werteanzahl(), set.Zeitabstand(), set.Triggerzeit())
                        .c_str());
  dumpChannels(set);
  std::puts("Beschreibung:");
  for (const auto& line : set.Beschreibung()) std::printf("  %s\n", cp1252ToUtf8(line).c_str());
  dumpValues(set);
}

void convert(const std::string& from, const std::string& to) {
  viewer::TKurven set;
  viewer::LoadRecording(set, from);
  viewer::SaveRecording(set, to);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--png") {
    const std::vector<std::string> args(argv + 2, argv + argc);
    const auto request = viewer::tools::parsePictureArgs(args);
    if (!request) return usage();
    return viewer::tools::drawChartPicture(argc, argv, *request);
  }
  if (argc != 3) return usage();
  const std::string first = argv[1];
  try {
    if (first == "--dump") {
      dump(argv[2]);
    } else if (!first.empty() && first[0] == '-') {
      return usage();
    } else {
      convert(first, argv[2]);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kurvconv: %s\n", cp1252ToUtf8(e.what()).c_str());
    return 1;
  }
  return 0;
}
