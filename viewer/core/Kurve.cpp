/*
 * Serves a curve's samples by index, from an array or by running a formula, and turns them into
 * display values. The array is the curve's own or, for a bit curve, borrowed through fremde_ from
 * the curve it was split from. Once a formula is set, Rohwert writes the sample index into the
 * cell behind n_ and evaluates parser_, whose VALUE function leads back through the owning set to
 * other curves. Setters that report go through changed after storing; for a display format the
 * hook may free this curve, so no member may be touched after that call.
 */
#include "viewer/core/Kurve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "viewer/core/ChangeKind.h"
#include "viewer/core/FormulaMath.h"
#include "viewer/core/Kurven.h"
#include "viewer/core/MethodParser.h"
#include "viewer/core/ViewerConstants.h"

namespace viewer {
namespace {

// Channel numbers and indexes from a formula, taken to the nearest integer;
// values beyond the int range can name no channel and clamp like any index.
int nearestInt(double x) {
  const double r = formula::roundHalfEven(x);
  // The negated comparison also catches NaN: it gives the lowest int, which as a channel number
  // finds no curve and as an index clamps to 0.
  if (!(r > -2147483648.0)) return std::numeric_limits<int>::min();
  if (!(r < 2147483647.0)) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

// Stores a differing value and tells the setter whether there is a change to report. NaN never
// equals itself, so setting it reports again each time.
template <typename T>
bool assign(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

// A negative count becomes 0. With fremdeWerte no array is allocated; BitKopie points fremde_ at
// the borrowed one afterwards.
TKurve::TKurve(int werteanzahl, bool fremdeWerte)
    : fremdeWerte_(fremdeWerte),
      werteanzahl_(std::max(werteanzahl, 0)),
      anzeigeformat_(kDefaultAnzeigeformat),
      format_(DisplayFormat::parse(kDefaultAnzeigeformat)) {
  if (!fremdeWerte) werte_.assign(static_cast<std::size_t>(werteanzahl_), 0.0);
}

// Delegates with a count of 0 to get the default display format, then derives the count from the
// array taken over, so that the two agree.
TKurve::TKurve(Werte werte) : TKurve(0, false) {
  werte_ = std::move(werte);
  werteanzahl_ = static_cast<int>(werte_.size());
}

// Defined here because the header only forward-declares TMethodParser, and unique_ptr needs the
// complete type to delete it.
TKurve::~TKurve() = default;

// Goes by the shorter of count and array, so a read stays inside the array: with a count of 100
// but 80 values, index 90 gives 79. Without values the result is 0, which is no valid position, so
// Rohwert tests for an empty array itself.
int TKurve::clamp(int index) const {
  const int last = std::min(werteanzahl_, static_cast<int>(values().size())) - 1;
  return std::clamp(index, 0, std::max(last, 0));
}

double TKurve::Rohwert(int index) {
  if (werteanzahl_ == 0) return 0.0;
  const int i = clamp(index);
  if (!parser_) return values().empty() ? 0.0 : values()[static_cast<std::size_t>(i)];
  // A formula that reaches its own curve again (VALUE of itself, or two
  // curves reading each other) would reuse the same cells without end.
  if (evaluating_)
    throw EvaluationError("Die Formel der Kurve \"" + name_ + "\" bezieht sich auf sich selbst.");
  evaluating_ = true;
  try {
    *n_ = i;
    const double v = parser_->Value();
    evaluating_ = false;
    return v;
  } catch (...) {
    // Reset on failure too; otherwise one failed evaluation would make every later read look like
    // a self-reference.
    evaluating_ = false;
    throw;
  }
}

double TKurve::Anzeigewert(int index) { return format_.apply(Rohwert(index), bitNummer_); }

bool TKurve::StoredAnzeigewerte(int first, int count, double* out) const {
  const Werte& v = values();
  // Added in 64 bits, because first + count may exceed the int range before it is compared.
  const std::int64_t end = std::int64_t{first} + count;
  if (parser_ || first < 0 || count < 0 || end > werteanzahl_ || end > std::ssize(v)) return false;
  const double* from = v.data() + first;
  if (format_.unchanged()) {
    std::copy_n(from, count, out);
    return true;
  }
  for (int i = 0; i < count; ++i) out[i] = format_.apply(from[i], bitNummer_);
  return true;
}

// The span points into the array itself, so it holds only until that array is resized or its owner
// is freed.
std::span<const double> TKurve::GespeicherteAnzeigewerte() const {
  const Werte& v = values();
  if (parser_ || !format_.unchanged() || werteanzahl_ < 0 || std::ssize(v) < werteanzahl_) return {};
  return {v.data(), static_cast<std::size_t>(werteanzahl_)};
}

// Out-of-range indexes are ignored here, not clamped as in Rohwert, and no change is reported.
void TKurve::SetzeWert(int index, double value) {
  if (parser_ || fremde_ || index < 0 || index >= werteanzahl_) return;
  if (static_cast<std::size_t>(index) < werte_.size()) werte_[static_cast<std::size_t>(index)] = value;
}

double* TKurve::WerteDaten() { return fremdeWerte_ ? nullptr : werte_.data(); }

double TKurve::valueFunction(double channel, double index) {
  if (!besitzer_) return 0.0;
  TKurve* k = besitzer_->LogischeKurve(nearestInt(channel));
  if (!k) return 0.0;
  const int i = nearestInt(index);
  // Other curves contribute their display value. This curve is read raw, which during its own
  // evaluation ends in Rohwert's self-reference error.
  return k == this ? Rohwert(i) : k->Anzeigewert(i);
}

void TKurve::SetFormel(const std::string& text) {
  if (text == formel_) return;
  if (text.empty()) {
    parser_.reset();
    // n_ points to the evaluator's variable, so the two are always replaced or cleared together.
    n_ = nullptr;
    formel_.clear();
    changed(kChangeFormel);
    return;
  }
  // Compiled into a new evaluator first, so a refused text leaves the old
  // formula working.
  auto parser = std::make_unique<TMethodParser>();
  parser->AddObjectFunction("VALUE",
                            [this](EvalStep& s) { *s.ResultCell = valueFunction(*s.Operand1, *s.Operand2); });
  parser->SetRelationalExpressionEnabled(true);
  double* n = parser->BindVariable("N", 0.0);
  try {
    parser->SetExpression(text);
  } catch (const EMathParserError& e) {
    throw std::runtime_error(e.what());
  }
  parser_ = std::move(parser);
  n_ = n;
  formel_ = text;
  changed(kChangeFormel);
}

// Writes the fields directly, so no hook runs on the target. Formula, owner and hook are not
// carried over, while the id is: a copy keeps it until Hinzufuegen assigns a new one.
void TKurve::copyFieldsTo(TKurve& other) const {
  other.sichtbar_ = sichtbar_;
  other.adresse_ = adresse_;
  other.parameter_ = parameter_;
  other.achse_ = achse_;
  other.faktor_ = faktor_;
  other.offset_ = offset_;
  other.name_ = name_;
  other.einheit_ = einheit_;
  other.farbe_ = farbe_;
  other.anzeigeformat_ = anzeigeformat_;
  other.format_ = format_;
  other.id_ = id_;
}

// The copy gets an array of its own even when this curve borrows one, padded with 0 up to the
// count.
std::unique_ptr<TKurve> TKurve::Kopie() const {
  auto copy = std::make_unique<TKurve>(0, false);
  copy->werteanzahl_ = werteanzahl_;
  copy->werte_ = values();
  copy->werte_.resize(static_cast<std::size_t>(werteanzahl_), 0.0);
  copyFieldsTo(*copy);
  copy->reservewert_ = reservewert_;
  return copy;
}

std::unique_ptr<TKurve> TKurve::BitKopie() {
  auto copy = std::make_unique<TKurve>(0, true);
  copy->werteanzahl_ = werteanzahl_;
  // Points at the array, not at a copy, so this curve must outlive the result; TKurven::split
  // ensures that by keeping it in geteilte_.
  copy->fremde_ = &values();
  copyFieldsTo(*copy);
  return copy;
}

// Grows or shrinks at the end or at the start. At the start, 1, 2, 3 becomes 3 with delta -2 and
// 0, 0, 1, 2, 3 with delta 2. A curve with borrowed values changes only its count, since the
// array's owner resizes the array.
void TKurve::resize(bool amEnde, int delta) {
  werteanzahl_ = std::max(werteanzahl_ + delta, 0);
  if (fremdeWerte_) return;
  const auto size = static_cast<std::size_t>(werteanzahl_);
  if (amEnde) {
    werte_.resize(size, 0.0);
  } else if (delta < 0) {
    werte_.erase(werte_.begin(), werte_.begin() + std::min<std::ptrdiff_t>(-delta, std::ssize(werte_)));
  } else {
    werte_.insert(werte_.begin(), static_cast<std::size_t>(delta), 0.0);
  }
  werte_.resize(size, 0.0);
}

void TKurve::changed(int kind) {
  if (!hook_) return;
  // The set may free this curve while it handles the change (bit curves
  // joined again), so the hook runs from a copy.
  const ChangeHook hook = hook_;
  hook(*this, kind);
}

void TKurve::SetSichtbar(bool on) {
  if (assign(sichtbar_, on)) changed(kChangeSichtbar);
}
void TKurve::SetAdresse(int value) {
  if (assign(adresse_, value)) changed(kChangeAdresse);
}
void TKurve::SetAchse(int value) {
  if (assign(achse_, value)) changed(kChangeAchse);
}
void TKurve::SetFaktor(double value) {
  if (assign(faktor_, value)) changed(kChangeFaktor);
}
void TKurve::SetOffset(double value) {
  if (assign(offset_, value)) changed(kChangeOffset);
}
void TKurve::SetReservewert(const std::string& text) {
  if (assign(reservewert_, text)) changed(kChangeReservewert);
}
void TKurve::SetName(const std::string& text) {
  if (assign(name_, text)) changed(kChangeName);
}
void TKurve::SetEinheit(const std::string& text) {
  if (assign(einheit_, text)) changed(kChangeEinheit);
}
void TKurve::SetFarbe(std::uint32_t colour) {
  if (assign(farbe_, colour)) changed(kChangeFarbe);
}

void TKurve::SetAnzeigeformat(const std::string& format) {
  if (format == anzeigeformat_) return;
  // Text and parsed format are both in place before the hook runs, because regrouping copies the
  // pair to the base curve or splits by the text.
  anzeigeformat_ = format;
  format_ = DisplayFormat::parse(format);
  changed(kChangeAnzeigeformat);  // last: may free this curve
}

}  // namespace viewer
