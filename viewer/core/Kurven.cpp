/*
 * Keeps the recording's curves in order and passes their changes on to one listener. A curve whose
 * display format starts with "BB" is replaced in kurven_ by bit curves that read its array, while
 * the curve itself waits in geteilte_ until a new format on one of them brings it back. Logical
 * numbers count such a group as one channel, so they differ from list indexes once a curve is
 * split. Format changes arrive through the hook set in attach and run through curveChanged and
 * regroup to join and split.
 */
#include "viewer/core/Kurven.h"

#include <algorithm>

#include "viewer/core/ChangeKind.h"
#include "viewer/core/DisplayFormat.h"
#include "viewer/core/FormatCodes.h"

namespace viewer {
namespace {

// Searching backwards from position 0 can match only at the start, so this is a plain prefix test.
bool isBitList(const std::string& format) { return format.rfind("BB", 0) == 0; }

// The bit numbers of a "BB" format in list order, with the text each was
// written as; items that are no bit number are left out.
std::vector<std::pair<int, std::string>> bitList(const std::string& format) {
  std::vector<std::pair<int, std::string>> bits;
  for (const std::string& item : CommaItems(std::string_view(format).substr(2))) {
    // Four digits at most keep std::stoi far from overflow.
    const bool digits = item.size() <= 4 &&
                        std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits) bits.emplace_back(std::stoi(item), item);
  }
  return bits;
}

}  // namespace

TKurven::TKurven() = default;

TKurven::~TKurven() {
  // Bit curves point into arrays owned by the curves in geteilte_, so the borrowers are freed
  // first.
  kurven_.clear();
  geteilte_.clear();
}

TKurve* TKurven::Kurve(int index) const {
  if (index < 0 || index >= Anzahl()) return nullptr;
  return kurven_[static_cast<std::size_t>(index)].get();
}

// Compares addresses only. A curve waiting in geteilte_ is not in the list and gives -1.
int TKurven::IndexVon(const TKurve* kurve) const {
  for (std::size_t i = 0; i < kurven_.size(); ++i) {
    if (kurven_[i].get() == kurve) return static_cast<int>(i);
  }
  return -1;
}

// Neighbouring bit curves with the same base count once: A, B.0, B.3, C makes three. This relies
// on a group standing together in the list.
int TKurven::LogischeAnzahl() const {
  int count = 0;
  const TKurve* lastBase = nullptr;
  for (const auto& k : kurven_) {
    if (!k->Basiskurve() || k->Basiskurve() != lastBase) ++count;
    lastBase = k->Basiskurve();
  }
  return count;
}

// Walks as LogischeAnzahl does, but returns the base for a group: in A, B.0, B.3, C number 1 is
// the undivided B and number 2 is C.
TKurve* TKurven::LogischeKurve(int number) const {
  if (number < 0) return nullptr;
  int count = -1;
  const TKurve* lastBase = nullptr;
  for (const auto& k : kurven_) {
    if (!k->Basiskurve() || k->Basiskurve() != lastBase) ++count;
    lastBase = k->Basiskurve();
    if (count == number) return k->Basiskurve() ? k->Basiskurve() : k.get();
  }
  return nullptr;
}

// Expects an index from 0 to Anzahl(), which both callers ensure. The hook holds this set's
// address, so Entfernen has to clear it when a curve leaves.
TKurve* TKurven::attach(std::unique_ptr<TKurve> kurve, int index) {
  if (!kurve) kurve = std::make_unique<TKurve>(werteanzahl_, false);
  TKurve* k = kurve.get();
  k->besitzer_ = this;
  k->hook_ = [this](TKurve& changed, int kind) { curveChanged(changed, kind); };
  kurven_.insert(kurven_.begin() + index, std::move(kurve));
  raise(index, Anzahl() == 1 ? kChangeErsteKurve : kChangeKurveNeu);
  return k;
}

TKurve* TKurven::Hinzufuegen(std::unique_ptr<TKurve> kurve) {
  // Created here already, not left to attach, because the id is written first.
  if (!kurve) kurve = std::make_unique<TKurve>(werteanzahl_, false);
  kurve->id_ = ++letzteId_;
  return attach(std::move(kurve), Anzahl());
}

TKurve* TKurven::Einfuegen(std::unique_ptr<TKurve> kurve, int index) {
  index = std::clamp(index, 0, Anzahl());
  // Shifted before attach raises its change, so the listener already finds the same curve current.
  if (Anzahl() > 0 && aktuelleKurve_ >= index) ++aktuelleKurve_;
  return attach(std::move(kurve), index);
}

// Hands ownership to the caller and raises no change; a curve not in the list gives null. The
// current index follows its curve, or moves to the new last one: removing index 2 of three while
// it is current leaves 1.
std::unique_ptr<TKurve> TKurven::Entfernen(TKurve* kurve) {
  const int index = IndexVon(kurve);
  if (index < 0) return nullptr;
  auto taken = std::move(kurven_[static_cast<std::size_t>(index)]);
  kurven_.erase(kurven_.begin() + index);
  taken->besitzer_ = nullptr;
  taken->hook_ = nullptr;
  if (aktuelleKurve_ > index) --aktuelleKurve_;
  aktuelleKurve_ = std::clamp(aktuelleKurve_, 0, std::max(Anzahl() - 1, 0));
  return taken;
}

void TKurven::LeereKurvenAnhaengen(int n) {
  for (int i = 0; i < n; ++i) Hinzufuegen();
}

void TKurven::WerteanzahlAendern(bool amEnde, int delta) {
  // Limits removal to what is there, so 100 values with delta -150 lose 100 and the set's count
  // agrees with its curves.
  delta = std::max(delta, -werteanzahl_);
  for (auto& k : kurven_) k->resize(amEnde, delta);
  // Split curves own the arrays their bit curves read, so they must be resized along with the
  // visible ones.
  for (auto& k : geteilte_) k->resize(amEnde, delta);
  werteanzahl_ += delta;
}

void TKurven::SetAktuelleKurve(int index) {
  if (index == aktuelleKurve_) return;
  const int old = aktuelleKurve_;
  aktuelleKurve_ = index;
  raise(index, kChangeAktuelleKurve, old);
}

void TKurven::SetZeitabstand(double ms) {
  if (ms == zeitabstand_) return;
  zeitabstand_ = ms;
  // Index -1 says that the change concerns the set and no single curve.
  raise(-1, kChangeZeitabstand);
}

void TKurven::SetTriggerzeit(double ms) {
  if (ms == triggerzeit_) return;
  triggerzeit_ = ms;
  raise(-1, kChangeTriggerzeit);
}

void TKurven::SetBeschreibung(const std::vector<std::string>& lines) {
  if (lines == beschreibung_) return;
  beschreibung_ = lines;
  raise(-1, kChangeBeschreibung);
}

void TKurven::ResumeNotifications() {
  if (suspended_ > 0) --suspended_;
}

// Changes raised while suspended are dropped, not queued, so whoever suspends must report the
// outcome afterwards.
void TKurven::raise(int index, int kind, int extra) {
  if (suspended_ == 0 && onChange_) onChange_(index, kind, extra);
}

void TKurven::curveChanged(TKurve& kurve, int kind) {
  if (IndexVon(&kurve) < 0) return;
  if (kind != kChangeAnzeigeformat) {
    raise(IndexVon(&kurve), kind);
    return;
  }
  TKurve* target = &kurve;  // &kurve may be freed by the regrouping
  SuspendNotifications();
  const bool changed = regroup(target);
  ResumeNotifications();
  if (changed) raise(-1, kChangeKurveNeu);
  // After a split the target is in geteilte_, so the index is -1; after a join alone it is the
  // place of the restored curve.
  raise(IndexVon(target), kChangeAnzeigeformat);
}

bool TKurven::regroup(TKurve*& kurve) {
  bool changed = false;
  // Joining comes first and redirects kurve to the base, so a new bit list set on a bit curve
  // splits the whole channel afresh and groups never nest.
  if (kurve->Basiskurve()) changed = join(kurve);
  if (isBitList(kurve->Anzeigeformat())) changed = split(kurve) || changed;
  return changed;
}

// Puts the curve that a bit curve was split from back in place of its group,
// with the bit curve's new format.
bool TKurven::join(TKurve*& kurve) {
  TKurve* base = kurve->Basiskurve();
  // Taken over before the loop below, which frees the bit curve that kurve points to.
  base->anzeigeformat_ = kurve->anzeigeformat_;
  base->format_ = kurve->format_;
  int lowest = Anzahl();
  bool wasCurrent = false;
  // Runs backwards because each removal moves the later curves down. The discarded result of
  // Entfernen frees the bit curve.
  for (int i = Anzahl() - 1; i >= 0; --i) {
    if (Kurve(i)->Basiskurve() != base) continue;
    lowest = std::min(lowest, i);
    wasCurrent = wasCurrent || i == aktuelleKurve_;
    Entfernen(Kurve(i));
  }
  auto it =
      std::find_if(geteilte_.begin(), geteilte_.end(), [base](const auto& p) { return p.get() == base; });
  // The base of a listed bit curve is always in geteilte_, since split puts it there and only join
  // takes it out.
  auto owned = std::move(*it);
  geteilte_.erase(it);
  Einfuegen(std::move(owned), lowest);
  if (wasCurrent) aktuelleKurve_ = lowest;
  kurve = base;
  return true;
}

bool TKurven::split(TKurve* kurve) {
  const auto bits = bitList(kurve->Anzeigeformat());
  if (bits.empty()) return false;
  const int index = IndexVon(kurve);
  // Noted before the insertions, which move the current index along with the curve.
  const bool wasCurrent = aktuelleKurve_ == index;
  for (std::size_t i = 0; i < bits.size(); ++i) {
    auto bit = kurve->BitKopie();
    bit->bitNummer_ = bits[i].first;
    bit->basiskurve_ = kurve;
    bit->name_ = kurve->Name() + "." + bits[i].second;
    // Each bit curve goes in ahead of the original: splitting index 2 into two bits fills 2 and 3
    // and pushes the original to 4, from where it is taken out below.
    Einfuegen(std::move(bit), index + static_cast<int>(i));
  }
  geteilte_.push_back(Entfernen(kurve));
  kurve->besitzer_ = this;  // its formula still reads the set's channels
  if (wasCurrent) aktuelleKurve_ = index;
  return true;
}

}  // namespace viewer
