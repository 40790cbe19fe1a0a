#include "viewer/core/GraGrafikfilter.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"

#include "platform/text/Text.h"
#include "viewer/core/GraTokenizer.h"
#include "viewer/core/Kurven.h"
#include "viewer/core/RecordingErrors.h"
#include "viewer/core/ViewerConstants.h"

namespace viewer {
namespace {

constexpr const char* kBezeichnerText = "Fehlerhafter oder unerwarteter Bezeichner";
constexpr const char* kZeitNameText = "Fehlerhafte Bezeichnung des Zeit-Kanals.";
constexpr const char* kZeitEinheitText = "Fehlerhafte Einheit des Zeit-Kanals.";
constexpr const char* kSeparator = "             ";  // 13 blanks between reference values
constexpr const char* kEol = "\r\n";

std::string underscoresToBlanks(std::string_view token) {
  std::string s(token);
  for (char& c : s) {
    if (c == '_') c = ' ';
  }
  return s;
}

// A name or unit as one token in a right-aligned column: blanks become '_',
// an empty text "_"; a longer text is written whole.
std::string columnToken(const std::string& text) {
  std::string s = text.empty() ? std::string("_") : text;
  for (char& c : s) {
    if (c == ' ') c = '_';
  }
  const std::size_t width = kGraColumnWidth;
  std::string column(1 + (s.size() < width ? width - s.size() : 0), ' ');
  column += s;
  return column;
}

// The value as the format asks, unless that loses it: an interval of 0.05 ms
// written with one decimal would read back as 0.1, and 0.01 ms as 0.
std::string exactDecimal(double value, const char* fmt, int width) {
  const std::string s = platform::text::format(fmt, value);
  double back = 0.0;
  if (GraTokenizer::parseDouble(platform::text::trim(s), back) && back == value) return s;
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  std::string exact(buf, r.ptr);
  if (static_cast<int>(exact.size()) < width)
    exact.insert(0, static_cast<std::size_t>(width) - exact.size(), ' ');
  return exact;
}

std::int32_t strictInt(std::string_view text) {
  std::int32_t v = 0;
  if (!GraTokenizer::parseInt(text, v)) {
    throw GraTokenizer::conversionError(text, "' ist kein g\xFCltiger Integerwert");
  }
  return v;
}

// Width and decimals of an "EF" display format; 10 and 3 for any other.
void widthAndDecimals(const std::string& format, int& width, int& decimals) {
  width = kGraDefaultWidth;
  decimals = kGraDefaultDecimals;
  const auto dot = format.find('.');
  if (format.rfind("EF", 0) != 0 || dot == std::string::npos || format.size() < 3) return;
  width = strictInt(std::string_view(format).substr(2, dot - 2));
  decimals = strictInt(std::string_view(format).substr(dot + 1));
}

std::string referenceRows(const std::vector<TKurve*>& k) {
  using platform::text::format;
  std::string o;
  auto refRow = [&](const char* label, auto&& value) {
    o += label;
    for (std::size_t c = 0; c < k.size(); ++c) o += (c ? kSeparator : "") + format("%9d", value(*k[c]));
    if (!k.empty()) o += kEol;  // without channels the reference rows run on
  };
  refRow("Steuerungsadresse: ", [](TKurve& c) { return c.Adresse(); });
  refRow("Achsnummer:        ", [](TKurve& c) { return static_cast<int>(std::int64_t{c.Achse()} - 1); });
  refRow("Parameternummer:   ", [](TKurve& c) { return c.Parameter(); });
  refRow("Parameterkennung:  ", [](TKurve& c) { return c.Parameter(); });
  o += kEol;
  refRow("Stellen:           ", [](TKurve& c) {
    int w = 0, d = 0;
    widthAndDecimals(c.Anzeigeformat(), w, d);
    return w;
  });
  refRow("Nachkommastellen:  ", [](TKurve& c) {
    int w = 0, d = 0;
    widthAndDecimals(c.Anzeigeformat(), w, d);
    return d;
  });
  refRow("1.Farbkomponente:  ", [](TKurve& c) { return static_cast<int>(c.Farbe() & 0xFF); });
  refRow("2.Farbkomponente:  ", [](TKurve& c) { return static_cast<int>((c.Farbe() >> 8) & 0xFF); });
  refRow("3.Farbkomponente:  ", [](TKurve& c) {
    return c.Farbe() == kSilverColour ? 255 : static_cast<int>((c.Farbe() >> 16) & 0xFF);
  });
  return o;
}

struct GraHead {
  int kanaele = 0;
  std::int32_t werte = 0;
  double zeitabstand = 0.0;
  double triggerzeit = 0.0;
};

GraHead readHead(GraTokenizer& t) {
  const std::string kennung(t.next());
  const std::string signatur(t.next());
  const std::string versionWort(t.next());
  std::int32_t version = 0;
  if (kennung != "Kennung:" || versionWort != "Versionsnummer:" ||
      !GraTokenizer::parseInt(t.next(), version) || version != 1 || signatur != "ZAN_WINGRAFIK") {
    throw DateiStrukturFehlerException(kSignaturFehlerText);
  }
  GraHead head;
  t.expect("Kanalanzahl:", kBezeichnerText);
  head.kanaele = t.nextInt() & 0xFF;
  t.expect("Kanallaenge:", kBezeichnerText);
  head.werte = t.nextInt();
  double posttrigger = 0.0;
  if (t.next() == "Zeitabstand:") head.zeitabstand = t.nextDouble();
  if (t.next() == "Posttrigger:") posttrigger = t.nextDouble();
  // The post-trigger time is cut to whole intervals; without an interval
  // there is nothing to divide by.
  const double interval = head.zeitabstand;
  if (interval != 0.0)
    head.triggerzeit = head.werte * interval - interval * std::trunc(posttrigger / interval);
  if (head.werte < 0) throw DateiStrukturFehlerException(kWerteanzahlFehlerText);
  return head;
}

// Names and units; the curves are made only when the file holds all their values.
std::vector<std::unique_ptr<TKurve>> readChannels(GraTokenizer& t, const GraHead& head) {
  t.expect("Zeit", kZeitNameText);
  std::vector<std::string> namen;
  for (int c = 0; c < head.kanaele; ++c) namen.push_back(underscoresToBlanks(t.next()));
  t.expect("ms", kZeitEinheitText);
  // A token takes at least two bytes with its separator: a count the file
  // cannot hold is refused before anything is allocated.
  const auto perRow = static_cast<std::uint64_t>(head.kanaele) + 1;
  const std::uint64_t tokens =
      static_cast<std::uint64_t>(head.kanaele) + perRow * static_cast<std::uint64_t>(head.werte);
  if (t.bytesLeft() / 2 < tokens) throw DateiStrukturFehlerException("Das Dateiende ist erreicht.");
  std::vector<std::unique_ptr<TKurve>> kurven;
  for (const std::string& name : namen) {
    auto k = std::make_unique<TKurve>(head.werte);
    k->SetName(name);
    k->SetEinheit(underscoresToBlanks(t.next()));
    kurven.push_back(std::move(k));
  }
  return kurven;
}

void readRows(GraTokenizer& t, std::int32_t werte, std::vector<std::unique_ptr<TKurve>>& kurven) {
  std::vector<double*> spalten;
  for (auto& k : kurven) spalten.push_back(k->WerteDaten());
  for (std::int32_t i = 0; i < werte; ++i) {
    t.next();  // the row's time
    for (double* spalte : spalten) spalte[i] = t.nextDouble();
  }
}

void readReferences(GraTokenizer& t, std::vector<std::unique_ptr<TKurve>>& kurven) {
  auto row = [&](const char* keyword, auto&& store) {
    t.expect(keyword, kBezeichnerText);
    for (auto& k : kurven) store(*k);
  };
  row("Steuerungsadresse:", [&](TKurve& k) { k.SetAdresse(t.nextInt()); });
  row("Achsnummer:", [&](TKurve& k) { k.SetAchse(static_cast<int>(std::int64_t{t.nextInt()} + 1)); });
  row("Parameternummer:", [&](TKurve& k) { k.SetParameter(t.nextInt()); });
  row("Parameterkennung:", [&](TKurve& k) { k.SetParameter(t.nextInt()); });
  row("Stellen:", [&](TKurve& k) { k.SetAnzeigeformat(std::string(t.next())); });
  row("Nachkommastellen:", [&](TKurve& k) {
    std::string format = "EF";
    format += k.Anzeigeformat();
    format += '.';
    format += t.next();
    k.SetAnzeigeformat(format);
  });
  // The colours are the recording window's to choose.
  for (const char* keyword : {"1.Farbkomponente:", "2.Farbkomponente:", "3.Farbkomponente:"}) {
    row(keyword, [&](TKurve&) { t.nextInt(); });
  }
}

}  // namespace

void TGraGrafikfilter::Lesen() {
  std::ifstream in(dateiname_, std::ios::binary);
  if (!in) cannotOpen();
  in.seekg(0, std::ios::end);
  const auto size = static_cast<std::uint64_t>(in.tellg());
  in.seekg(0);
  kurven_.ZeigeAdresse = true;
  GraTokenizer t(in, size, platform::text::utf8ToCp1252(dateiname_));
  const GraHead head = readHead(t);
  pruefeHinzuladen(head.werte, head.zeitabstand);
  auto gelesen = readChannels(t, head);
  readRows(t, head.werte, gelesen);
  readReferences(t, gelesen);
  uebernehmen(std::move(gelesen), head.werte, head.zeitabstand, head.triggerzeit);
  if (auto lines = BeschreibungLesen()) kurven_.SetBeschreibung(*lines);
}

namespace {

// "%*.*f" without the C library: the same correctly rounded digits, fast
// enough for millions of values.
void appendFixed(std::string& out, double value, int width, int precision) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
  const auto n = static_cast<int>(r.ptr - buf);
  if (n < width) out.append(static_cast<std::size_t>(width - n), ' ');
  out.append(buf, r.ptr);
}

constexpr std::size_t kRowChunkBytes = 1 << 16;

// The header up to the unit row. Without channels the name and unit rows
// end without a line break, as the reference rows do (see referenceRows).
std::string graHead(const TKurven& set, const std::vector<TKurve*>& k) {
  using platform::text::format;
  const int werte = set.Werteanzahl();
  const double zeitabstand = set.Zeitabstand();
  const char* eol = k.empty() ? "" : kEol;
  std::string o = "Kennung: ZAN_WINGRAFIK\r\nVersionsnummer: 1\r\n";
  o += format("Kanalanzahl: %d\r\nKanallaenge: %d\r\n", static_cast<int>(k.size()), werte);
  o += "Zeitabstand: " + exactDecimal(zeitabstand, "%4.1f", 4) + kEol;
  o += "Posttrigger: " + exactDecimal(werte * zeitabstand - set.Triggerzeit(), "%.1f", 0) + kEol;
  o += kEol;
  o += "  Zeit";
  for (TKurve* c : k) o += columnToken(c->Name());
  o += eol;
  o += "    ms";
  for (TKurve* c : k) o += columnToken(c->Einheit());
  o += eol;
  return o;
}

// One row per sample, handed on in chunks so that the file is never held whole.
int graRows(const TKurven& set, const std::vector<TKurve*>& k, const platform::fs::ByteSink& sink) {
  std::string chunk;
  chunk.reserve(kRowChunkBytes + 4096);
  const int werte = set.Werteanzahl();
  for (int i = 0; i < werte; ++i) {
    appendFixed(chunk, i * set.Zeitabstand(), 6, 1);
    for (TKurve* c : k) {
      chunk += ' ';
      appendFixed(chunk, c->Rohwert(i), kGraColumnWidth, 6);
    }
    chunk += kEol;
    if (chunk.size() < kRowChunkBytes) continue;
    if (const int err = sink(chunk)) return err;
    chunk.clear();
  }
  return sink(chunk);
}

}  // namespace

void TGraGrafikfilter::Schreiben() {
  std::vector<TKurve*> k;
  for (int c = 0; c < kurven_.LogischeAnzahl(); ++c) k.push_back(kurven_.LogischeKurve(c));
  // Formats are checked before anything is written.
  const std::string tail = std::string(kEol) + kEol + referenceRows(k);
  const std::string head = graHead(kurven_, k);
  MitBeschreibungSchreiben([&](const platform::fs::ByteSink& sink) {
    if (const int err = sink(head)) return err;
    if (const int err = graRows(kurven_, k, sink)) return err;
    return sink(tail);
  });
}

}  // namespace viewer
