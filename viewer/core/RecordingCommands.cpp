/*
 * Derives names for new recordings and curves, a text table for the clipboard and a verdict on the
 * time base from the captions and curves passed in, with nothing kept between calls. The table
 * grows row by row in one string: title rows and sample rows both put two leading columns before
 * the curves, which follow in index order, so a curve keeps its column from top to bottom.
 */
#include "viewer/core/RecordingCommands.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "viewer/core/Kurven.h"

namespace viewer {
namespace {

// The leading decimal digits after the marker, or -1 without any.
int numberBehindMarker(const std::string& caption) {
  const std::string_view marker = kOhneNamen;
  const auto at = caption.find(marker);
  if (at == std::string::npos) return -1;
  std::string_view rest = std::string_view(caption).substr(at + marker.size());
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  int n = -1;
  const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), n);
  // An empty rest already fails in from_chars, so front() is not reached on it. The sign test
  // refuses "-3", which from_chars would read as an int. A number too large for int gives -1 too.
  if (r.ec != std::errc() || rest.front() == '-' || rest.front() == '+') return -1;
  return n;
}

// A caption's file-name part: what follows its last '/'.
std::string fileNamePart(const std::string& caption) {
  const auto slash = caption.find_last_of('/');
  return slash == std::string::npos ? caption : caption.substr(slash + 1);
}

// Numbers as the C library's "%g" with 15 digits would give, with the
// user's separator.
std::string numberText(double value, char decimalSeparator) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string s(buf, r.ptr);
  for (char& c : s) {
    if (c == '.') c = decimalSeparator;
  }
  return s;
}

void titleRow(std::string& out, const std::string& title, const std::string& second,
              const std::vector<std::string>& cells) {
  out += title + '\t' + second + '\t';
  for (const auto& cell : cells) out += cell + '\t';
  out += "\r\n";
}

}  // namespace

int NextUnnamedNumber(const std::vector<std::string>& captions) {
  int next = 0;
  for (const auto& caption : captions) {
    const int n = numberBehindMarker(fileNamePart(caption));
    // Gaps are not filled: the numbers 0 and 3 give 4, not 1.
    if (n >= 0 && n + 1 > next) next = n + 1;
  }
  return next;
}

std::string ComputedCurveName(const TKurven& kurven) {
  // Ends by n = Anzahl() at the latest, because that many curves cannot carry all of the names
  // from 0 to Anzahl().
  for (int n = 0;; ++n) {
    const std::string name = std::string(kBerechneteKurve) + " #" + std::to_string(n);
    bool taken = false;
    for (int i = 0; i < kurven.Anzahl() && !taken; ++i) taken = kurven.Kurve(i)->Name() == name;
    if (!taken) return name;
  }
}

std::string ClipboardTable(TKurven& kurven, char decimalSeparator) {
  std::vector<TKurve*> k;
  for (int i = 0; i < kurven.Anzahl(); ++i) k.push_back(kurven.Kurve(i));
  auto column = [&](auto&& cell) {
    std::vector<std::string> cells;
    for (TKurve* c : k) cells.push_back(cell(*c));
    return cells;
  };
  std::string out;
  titleRow(out, "Name", "Zeit", column([](TKurve& c) { return c.Name(); }));
  if (kurven.ZeigeReservespalte)
    titleRow(out, kurven.ReservespaltenTitel, "", column([](TKurve& c) { return c.Reservewert(); }));
  if (kurven.ZeigeAchse)
    titleRow(out, "Achse", "", column([](TKurve& c) { return std::to_string(c.Achse()); }));
  if (kurven.ZeigeAdresse)
    titleRow(out, "Adresse", "", column([](TKurve& c) { return std::to_string(c.Adresse()); }));
  titleRow(out, "Einheit", "ms", column([](TKurve& c) { return c.Einheit(); }));
  for (int i = 0; i < kurven.Werteanzahl(); ++i) {
    // The leading TAB leaves the title column empty, so the time lands below "Zeit" and "ms".
    out += '\t' + numberText(i * kurven.Zeitabstand(), decimalSeparator) + '\t';
    for (TKurve* c : k) out += numberText(c->Anzeigewert(i), decimalSeparator) + '\t';
    out += "\r\n";
  }
  return out;
}

bool GrfKeepsTimeBase(const TKurven& kurven) {
  const double t = kurven.Zeitabstand();
  // The time from the trigger to the end: 1000 values at 2 ms with the trigger at 500 ms leave
  // 1500 ms, which passes. An interval of 0.5 ms fails the whole-number test.
  const double post = kurven.Werteanzahl() * t - kurven.Triggerzeit();
  return t > 0.0 && std::trunc(t) == t && std::trunc(post) == post;
}

}  // namespace viewer
