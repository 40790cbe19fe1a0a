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

#include "platform/dynlib/Library.h"
#include "platform/text/Text.h"
#include "viewer/core/Grafikfilter.h"
#include "viewer/core/Kurven.h"
#include "viewer/tools/PictureRequest.h"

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

// A text as UTF-8 with its zero bytes made visible ("\0"), so that padding
// read from a file cannot hide in the dump.
std::string visible(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\0')
      out += "\\0";
    else
      out += c;
  }
  return cp1252ToUtf8(out);
}

void dumpChannels(viewer::TKurven& set) {
  for (int c = 0; c < set.LogischeAnzahl(); ++c) {
    const viewer::TKurve* k = set.LogischeKurve(c);
    std::printf("Kanal %d: \"%s\" [%s] Achse %d Adresse %d Parameter %d Format %s\n", c,
                visible(k->Name()).c_str(), visible(k->Einheit()).c_str(), k->Achse(), k->Adresse(),
                k->Parameter(), visible(k->Anzeigeformat()).c_str());
  }
}

void dumpValues(viewer::TKurven& set) {
  std::string header = "Zeit";
  for (int c = 0; c < set.LogischeAnzahl(); ++c) {
    header += '\t';
    header += visible(set.LogischeKurve(c)->Name());
  }
  std::puts(header.c_str());
  for (int i = 0; i < set.Werteanzahl(); ++i) {
    // Full precision: two values that differ print differently.
    std::string row = format("%.17g", i * set.Zeitabstand());
    for (int c = 0; c < set.LogischeAnzahl(); ++c) row += format("\t%.17g", set.LogischeKurve(c)->Rohwert(i));
    std::puts(row.c_str());
  }
}

void dump(const std::string& file) {
  viewer::TKurven set;
  viewer::LoadRecording(set, file);
  std::printf("%s", format("Kan\xC3\xA4le: %d  Werte: %d  Zeitabstand: %.17g ms  Triggerzeit: %.17g ms\n",
                           set.LogischeAnzahl(), set.Werteanzahl(), set.Zeitabstand(), set.Triggerzeit())
                        .c_str());
  std::printf("Adresse anzeigen: %d  Achse anzeigen: %d  Reservespalte anzeigen: %d\n",
              set.ZeigeAdresse ? 1 : 0, set.ZeigeAchse ? 1 : 0, set.ZeigeReservespalte ? 1 : 0);
  dumpChannels(set);
  std::puts("Beschreibung:");
  for (const auto& line : set.Beschreibung()) std::printf("  %s\n", visible(line).c_str());
  dumpValues(set);
}

// The picture library is opened only here: a conversion or a dump starts
// without the toolkit's widgets and fonts.
int picture(int argc, char** argv, const viewer::tools::PictureRequest& request) {
  platform::dynlib::Library library;
  const platform::dynlib::Error error = library.open(viewer::tools::kPictureLibrary);
  const auto draw =
      library.function<viewer::tools::DrawChartPictureFn>(viewer::tools::kDrawChartPictureExport);
  if (error != platform::dynlib::Error::None || !draw) {
    std::fprintf(stderr, "kurvconv: %s: %s %s\n", library.path().c_str(), platform::dynlib::describe(error),
                 library.loaderMessage().c_str());
    return 1;
  }
  return draw(argc, argv, request);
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
    return picture(argc, argv, *request);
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
