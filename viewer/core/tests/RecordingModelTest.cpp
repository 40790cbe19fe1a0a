// The recording model: defaults, display conversion, change kinds, bit
// curves, resizing and computed curves reading other curves.

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "viewer/core/ChangeKind.h"
#include "viewer/core/Kurven.h"
#include "viewer/core/ParserErrors.h"

namespace viewer {
namespace {

using Event = std::tuple<int, int, int>;

// A curve set that logs each change notice as curve index, change kind and extra value, in the
// order of arrival. The callback holds this object's address, so the object must stay where it was
// built.
struct RecordedSet {
  TKurven set;
  std::vector<Event> events;
  RecordedSet() {
    set.SetOnChange([this](int i, int k, int x) { events.emplace_back(i, k, x); });
  }
  TKurve* add(const std::string& name, std::vector<double> values = {}) {
    // The first curve's values set the sample count, and this must happen before the writes below,
    // since writes outside the range are dropped. Curves added later keep that count; without
    // values of their own they read as zeros.
    if (set.Anzahl() == 0 && set.Werteanzahl() == 0)
      set.WerteanzahlAendern(true, static_cast<int>(values.size()));
    TKurve* k = set.Hinzufuegen();
    k->SetName(name);
    for (std::size_t i = 0; i < values.size(); ++i) k->SetzeWert(static_cast<int>(i), values[i]);
    return k;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (int i = 0; i < set.Anzahl(); ++i) n.push_back(set.Kurve(i)->Name());
    return n;
  }
};

TEST(RecordingModelTest, NewCurveDefaultsAndClampedReads) {
  TKurve empty;
  EXPECT_EQ(empty.Anzeigeformat(), "EF10.3");
  EXPECT_EQ(empty.Faktor(), 1.0);
  EXPECT_EQ(empty.Offset(), 0.0);
  EXPECT_TRUE(empty.Sichtbar());
  EXPECT_EQ(empty.Achse(), 0);
  EXPECT_EQ(empty.Adresse(), 0);
  EXPECT_EQ(empty.Id(), -1);
  // With no values there is nothing to clamp to, so a read gives 0.
  EXPECT_EQ(empty.Rohwert(3), 0.0);

  TKurve k(100);
  for (int i = 0; i < 100; ++i) k.SetzeWert(i, i + 1);
  k.SetzeWert(100, 5);  // outside: ignored
  k.SetzeWert(-1, 5);
  // Reads outside the range take the nearest end: -5 gives the first value, 10000 the last. Writes
  // outside change nothing, as the two calls above show.
  EXPECT_EQ(k.Rohwert(-5), 1);
  EXPECT_EQ(k.Rohwert(10000), 100);
}

// Integer formats drop the fraction towards zero, shift right by the number after the comma, then
// keep the given count of bytes. ED2 turns 65535.7 into 0xFFFF, which is -1 as a signed 16-bit
// number. EU1,4 turns 0x1234 into 0x123 and keeps 0x23. A value far outside the integer range,
// such as 1e300, comes back unchanged.
TEST(RecordingModelTest, DisplayConversionByFormat) {
  const struct {
    const char* format;
    double value;
    // The bit matters for the BB rows: 5 is binary 101, so bit 2 shows 1 and bit 1 shows 0. The
    // other rows pass -1 for no bit.
    int bit;
    double shown;
  } cases[] = {
      {"ED2", 65535.7, -1, -1},
      {"EU1,4", 0x1234, -1, 0x23},
      {"EF10.3", 12.345, -1, 12.345},
      {"AB", -2.9, -1, -2},
      {"AW", 7.9, -1, 7},
      {"EH4", -1, -1, 4294967295.0},
      {"BM1", 0x1FF, -1, 0xFF},
      {"ED1", 0x80, -1, -128},
      {"ED4,8", -256, -1, -1},
      {"EU3", 70000, -1, 70000},  // size 3: unchanged
      {"EU4,70", 12345, -1, 0},   // shifted out entirely
      {"BB", 5, 2, 1},
      {"BB", 5, 1, 0},
      {"ED2", 1e300, -1, 1e300},
  };
  for (const auto& c : cases) {
    TKurve k(1);
    k.SetzeWert(0, c.value);
    k.SetAnzeigeformat(c.format);
    k.SetBitNummer(c.bit);
    EXPECT_EQ(k.Anzeigewert(0), c.shown) << c.format << " " << c.value;
  }
}

TEST(RecordingModelTest, ChangeKindsOnlyOnRealChanges) {
  RecordedSet r;
  TKurve* a = r.add("A");
  r.add("B");
  EXPECT_EQ(
      r.events,
      (std::vector<Event>{
          {0, kChangeErsteKurve, 0}, {0, kChangeName, 0}, {1, kChangeKurveNeu, 0}, {1, kChangeName, 0}}));
  r.events.clear();
  // Setting a value that is already there must raise no notice, and the two setters marked silent
  // raise none even for a new value.
  a->SetName("A");
  a->SetFaktor(1.0);
  a->SetSichtbar(true);
  a->SetDruckfarbe(0xFF);  // silent
  a->SetParameter(7);      // silent
  r.set.SetZeitabstand(0.0);
  EXPECT_TRUE(r.events.empty());

  a->SetOffset(2);
  a->SetSichtbar(false);
  a->SetFarbe(0xFF);
  a->SetFaktor(0.5);
  a->SetAchse(2);
  a->SetAdresse(3);
  a->SetEinheit("bar");
  a->SetReservewert("x");
  r.set.SetBeschreibung({"Zeile"});
  r.set.SetZeitabstand(2.0);
  r.set.SetTriggerzeit(10.0);
  r.set.SetAktuelleKurve(1);
  // The notices follow the order of the calls above. Changes to the set as a whole, here
  // description, interval and trigger time, carry the index -1 instead of a curve's.
  EXPECT_EQ(r.events, (std::vector<Event>{{0, 3, 0},
                                          {0, 4, 0},
                                          {0, 5, 0},
                                          {0, 6, 0},
                                          {0, 9, 0},
                                          {0, 10, 0},
                                          {0, 12, 0},
                                          {0, 13, 0},
                                          {-1, 14, 0},
                                          {-1, 15, 0},
                                          {-1, 16, 0},
                                          {1, 17, 0}}));
  r.events.clear();
  // Notices raised while suspended are lost, not queued: after resuming, the log is still empty.
  r.set.SuspendNotifications();
  a->SetName("C");
  EXPECT_FALSE(r.set.NotificationsOn());
  r.set.ResumeNotifications();
  EXPECT_TRUE(r.events.empty());

  // A curve taken out of the set reports nothing.
  auto taken = r.set.Entfernen(a);
  taken->SetName("D");
  EXPECT_TRUE(r.events.empty());
}

TEST(RecordingModelTest, BitFormatSplitsAndJoinsInPlace) {
  RecordedSet r;
  // Both samples are chosen for their bits: 5 is binary 101 and 8 is binary 1000, so bit 0 is set
  // in the first and bit 3 in the second.
  for (const char* n : {"A", "B", "P", "C"}) r.add(n, {5, 8});
  r.set.SetAktuelleKurve(2);
  r.events.clear();
  TKurve* p = r.set.Kurve(2);
  p->SetAnzeigeformat("BB0,3");
  EXPECT_EQ(r.names(), (std::vector<std::string>{"A", "B", "P.0", "P.3", "C"}));
  EXPECT_EQ(r.set.AktuelleKurve(), 2);
  // The bit curves of one channel count as one logical curve. There are five curves but four
  // logical ones, and C is logical curve 3 while its plain index is 4.
  EXPECT_EQ(r.set.LogischeAnzahl(), 4);
  EXPECT_EQ(r.set.LogischeKurve(2), p);
  EXPECT_EQ(r.set.LogischeKurve(3)->Name(), "C");
  EXPECT_EQ(r.set.Kurve(2)->Anzeigewert(0), 1);  // bit 0 of 5
  EXPECT_EQ(r.set.Kurve(3)->Anzeigewert(1), 1);  // bit 3 of 8
  EXPECT_EQ(r.set.Kurve(3)->Id(), p->Id());
  // A split is reported as two notices for the whole set, not one for each new curve, since the
  // indexes behind it move.
  EXPECT_EQ(r.events, (std::vector<Event>{{-1, kChangeKurveNeu, 0}, {-1, kChangeAnzeigeformat, 0}}));

  // Values resized through the set reach the shared array.
  r.set.WerteanzahlAendern(true, 1);
  EXPECT_EQ(r.set.Kurve(2)->Werteanzahl(), 3);
  EXPECT_EQ(p->Werteanzahl(), 3);

  // The format is set on the second bit curve, yet the joined curve is the original object p,
  // which takes over the new format. The current curve was P.3 at index 3 and moves to the joined
  // curve at 2.
  r.set.SetAktuelleKurve(3);
  r.set.Kurve(3)->SetAnzeigeformat("EF10.3");
  EXPECT_EQ(r.names(), (std::vector<std::string>{"A", "B", "P", "C"}));
  EXPECT_EQ(r.set.Kurve(2), p);
  EXPECT_EQ(p->Anzeigeformat(), "EF10.3");
  EXPECT_EQ(r.set.AktuelleKurve(), 2);

  // A bit curve given another bit list regroups at once; an empty list splits nothing.
  p->SetAnzeigeformat("BB1");
  r.set.Kurve(2)->SetAnzeigeformat("BB2,4,6");
  EXPECT_EQ(r.names(), (std::vector<std::string>{"A", "B", "P.2", "P.4", "P.6", "C"}));
  r.set.Kurve(4)->SetAnzeigeformat("BB");
  EXPECT_EQ(r.names(), (std::vector<std::string>{"A", "B", "P", "C"}));
  // The list is read as the display format dialog reads it.
  p->SetAnzeigeformat("BB 1 3");
  EXPECT_EQ(r.names(), (std::vector<std::string>{"A", "B", "P.1", "P.3", "C"}));
}

// What the chart shows of millions of samples, in one go: the same values
// as sample by sample, for every kind of display format.
TEST(RecordingModelTest, StoredDisplayValuesInOneGoAreTheOnesSampleBySample) {
  // These values reach the special paths: fractions, a number too large for an integer, NaN and
  // negative zero.
  const std::vector<double> values{65535.7, -2.9, 0x1234, 8, 1e300, std::nan(""), -0.0};
  for (const char* format : {"EF10.3", "ED2", "EU1,4", "AB", "EH4", "BB1,3"}) {
    // A fresh set for each format, so that curves split by one do not reach the next.
    RecordedSet r;
    r.add("A", values)->SetAnzeigeformat(format);
    TKurve& k = *r.set.Kurve(r.set.Anzahl() - 1);  // a bit curve for "BB"
    std::vector<double> bulk(values.size() - 2, -1.0);
    // Reading starts at sample 2, so entry i of the block has to match sample i + 2. A start above
    // 0 shows that the offset is applied.
    ASSERT_TRUE(k.StoredAnzeigewerte(2, static_cast<int>(bulk.size()), bulk.data())) << format;
    for (std::size_t i = 0; i < bulk.size(); ++i) {
      const double one = k.Anzeigewert(static_cast<int>(i) + 2);
      // NaN does not equal itself, so two NaNs are accepted as a match separately.
      EXPECT_TRUE(bulk[i] == one || (std::isnan(bulk[i]) && std::isnan(one))) << format << " " << i;
    }
    // Start 1 plus 7 values would end one past the last sample. The buffer holds only 5, so the
    // refusal has to come before anything is written.
    EXPECT_FALSE(k.StoredAnzeigewerte(1, static_cast<int>(values.size()), bulk.data()))
        << "beyond the values";
  }
  RecordedSet r;
  TKurve* computed = r.add("C", {1, 2});
  computed->SetFormel("N*2");
  double out[2] = {};
  EXPECT_FALSE(computed->StoredAnzeigewerte(0, 2, out)) << "a formula is evaluated sample by sample";
}

// The first argument picks the end, true for the back, and the second is the change in length.
// From 1, 2, 3 the steps give 0, 0, 1, 2, 3, then 2, 3, then 2, and finally 2, 0, 0.
TEST(RecordingModelTest, ResizesAtEitherEnd) {
  RecordedSet r;
  TKurve* k = r.add("A", {1, 2, 3});
  r.set.WerteanzahlAendern(false, 2);
  EXPECT_EQ(r.set.Werteanzahl(), 5);
  EXPECT_EQ((std::vector<double>{k->Rohwert(0), k->Rohwert(1), k->Rohwert(2), k->Rohwert(4)}),
            (std::vector<double>{0, 0, 1, 3}));
  r.set.WerteanzahlAendern(false, -3);
  EXPECT_EQ(k->Rohwert(0), 2);
  EXPECT_EQ(k->Werteanzahl(), 2);
  r.set.WerteanzahlAendern(true, -1);
  EXPECT_EQ(k->Rohwert(5), 2);
  r.set.WerteanzahlAendern(true, 2);
  EXPECT_EQ(k->Rohwert(2), 0);
}

TEST(RecordingModelTest, ComputedCurvesReadChannelsThroughValue) {
  RecordedSet r;
  TKurve* a = r.add("A", {10, 20, 30});
  a->SetAnzeigeformat("AB");
  a->SetzeWert(1, 20.7);
  TKurve* b = r.add("B");
  b->SetFormel("VALUE(0,N)+N");
  EXPECT_EQ(b->Rohwert(1), 21);   // A's displayed value 20, plus 1
  // The index is clamped before the formula sees it, so N is 2 and the result 30 + 2. Clamping
  // only inside VALUE would give 30 + 99.
  EXPECT_EQ(b->Rohwert(99), 32);  // index clamped to the last value
  EXPECT_EQ(b->Anzeigewert(2), 32);
  b->SetzeWert(0, 99);  // ignored for a computed curve
  EXPECT_EQ(b->Rohwert(0), 10);

  TKurve* c = r.add("C");
  c->SetFormel("VALUE(7,N)+VALUE(1,N+1)");  // channel 7 does not exist: 0
  // At N = 0 this reads curve B at 1, itself computed, and gets 21. Formulas may therefore build
  // on each other.
  EXPECT_EQ(c->Rohwert(0), 21);

  r.events.clear();
  // A formula that does not parse must leave everything as it was: the old text, the old results
  // and no notice.
  EXPECT_THROW(b->SetFormel("N+"), std::runtime_error);
  EXPECT_EQ(b->Formel(), "VALUE(0,N)+N");
  EXPECT_EQ(b->Rohwert(1), 21);
  EXPECT_TRUE(r.events.empty());
  b->SetFormel("");
  // Without a formula the curve shows its stored values again. They are still 0 because the
  // earlier write of 99 was ignored.
  EXPECT_EQ(b->Rohwert(0), 0);
  EXPECT_EQ(r.events, (std::vector<Event>{{1, kChangeFormel, 0}}));
}

// A loop is found when a value is read, not when the formula is set, because a later change to
// another curve can close it. Both a curve reading itself and two curves reading each other must
// throw.
TEST(RecordingModelTest, SelfReferencesFailInsteadOfRecursing) {
  RecordedSet r;
  r.add("A", {1, 2});
  TKurve* b = r.add("B");
  TKurve* c = r.add("C");
  b->SetFormel("VALUE(1,N)*2");
  EXPECT_THROW(b->Rohwert(0), EvaluationError);
  b->SetFormel("VALUE(2,N)");
  c->SetFormel("VALUE(1,N)");
  EXPECT_THROW(c->Rohwert(0), EvaluationError);
  // The guard is released after a failure.
  c->SetFormel("VALUE(0,N)");
  // B now reads C, which reads A, so the value is A's second sample. A guard left set by the
  // failed read would make this throw again.
  EXPECT_EQ(b->Rohwert(1), 2);
}

TEST(RecordingModelTest, CopiesKeepFieldsButNotFormulas) {
  RecordedSet r;
  TKurve* a = r.add("A", {1, 2});
  a->SetFormel("N*10");
  a->SetFaktor(2);
  a->SetReservewert("R");
  a->SetDruckfarbe(7);
  // The copy loses the formula but keeps the stored samples, so index 1 gives 2 where the original
  // computes 10. The print colour is not carried over either, and BitKopie also leaves out the
  // reserve value.
  auto copy = a->Kopie();
  EXPECT_EQ(copy->Formel(), "");
  EXPECT_EQ(copy->Rohwert(1), 2);  // the stored values, not the computed ones
  EXPECT_EQ(copy->Faktor(), 2);
  EXPECT_EQ(copy->Reservewert(), "R");
  EXPECT_EQ(copy->Druckfarbe(), 0u);
  EXPECT_EQ(copy->Id(), a->Id());
  EXPECT_EQ(a->BitKopie()->Reservewert(), "");

  r.set.Einfuegen(std::move(copy), 0);
  // The copy now sits at index 0 and gives its stored 1; the original would compute 0. The current
  // curve's index is 1, the original's new place.
  EXPECT_EQ(r.set.Kurve(0)->Rohwert(0), 1);
  EXPECT_EQ(r.set.AktuelleKurve(), 1);
}

}  // namespace
}  // namespace viewer
