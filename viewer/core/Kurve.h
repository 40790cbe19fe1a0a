#pragma once
// One recording curve: stored values or a formula computed per sample, the
// display settings the chart and legend use, and a change hook that the
// curve set installs. Setters report a change only when the value differs.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "viewer/core/DisplayFormat.h"
#include "platform/fs/LargeArrayAllocator.h"

namespace viewer {

class TKurven;
class TMethodParser;

class TKurve {
 public:
  // resize(n) leaves new values as they are, for a reader that fills them
  // right after; every other growth here gives 0 explicitly.
  using Werte = std::vector<double, platform::fs::LargeArrayAllocator<double, false>>;
  using ChangeHook = std::function<void(TKurve&, int kind)>;

  explicit TKurve(int werteanzahl = 0, bool fremdeWerte = false);
  // A stored curve that takes over values already read.
  explicit TKurve(Werte werte);
  ~TKurve();
  TKurve(const TKurve&) = delete;
  TKurve& operator=(const TKurve&) = delete;

  // Index clamped to the values; 0 without values. A computed curve runs its
  // formula (EvaluationError on an arithmetic failure or a self-reference).
  double Rohwert(int index);
  double Anzeigewert(int index);
  // Anzeigewert of the samples first to first + count - 1 of a stored curve
  // into out, at the speed of a copy: what a chart of millions of samples
  // shows. False (out untouched) for a computed curve or a range beyond the
  // values; the caller then reads sample by sample.
  bool StoredAnzeigewerte(int first, int count, double* out) const;
  // All Anzeigewerte of a stored curve whose display format leaves values
  // as they are: its own stored values, to be read in place. Empty for any
  // other curve.
  std::span<const double> GespeicherteAnzeigewerte() const;
  void SetzeWert(int index, double value);
  // Own values for bulk filling; null for a curve that shares another's values.
  double* WerteDaten();

  // Raises the compiler's message as std::runtime_error and keeps the old
  // formula when the text does not compile.
  void SetFormel(const std::string& text);

  std::unique_ptr<TKurve> Kopie() const;
  std::unique_ptr<TKurve> BitKopie();

  TKurven* Besitzer() const { return besitzer_; }
  bool Berechnet() const { return berechnet_; }
  void SetBerechnet(bool on) { berechnet_ = on; }
  bool FremdeWerte() const { return fremdeWerte_; }
  int Id() const { return id_; }
  int Werteanzahl() const { return werteanzahl_; }
  TKurve* Basiskurve() const { return basiskurve_; }

  bool Sichtbar() const { return sichtbar_; }
  void SetSichtbar(bool on);
  int BitNummer() const { return bitNummer_; }
  void SetBitNummer(int bit) { bitNummer_ = bit; }
  int Adresse() const { return adresse_; }
  void SetAdresse(int value);
  int Parameter() const { return parameter_; }
  void SetParameter(int value) { parameter_ = value; }
  int Achse() const { return achse_; }
  void SetAchse(int value);
  double Faktor() const { return faktor_; }
  void SetFaktor(double value);
  double Offset() const { return offset_; }
  void SetOffset(double value);
  const std::string& Formel() const { return formel_; }
  const std::string& Reservewert() const { return reservewert_; }
  void SetReservewert(const std::string& text);
  // Setting a format that begins with "BB" on a curve of a set splits it into
  // bit curves; setting a bit curve's format joins its group again, which
  // frees the bit curves (including this one).
  const std::string& Anzeigeformat() const { return anzeigeformat_; }
  void SetAnzeigeformat(const std::string& format);
  const std::string& Name() const { return name_; }
  void SetName(const std::string& text);
  const std::string& Einheit() const { return einheit_; }
  void SetEinheit(const std::string& text);
  std::uint32_t Druckfarbe() const { return druckfarbe_; }
  void SetDruckfarbe(std::uint32_t colour) { druckfarbe_ = colour; }
  std::uint32_t Farbe() const { return farbe_; }
  void SetFarbe(std::uint32_t colour);

 private:
  friend class TKurven;

  const Werte& values() const { return fremde_ ? *fremde_ : werte_; }
  int clamp(int index) const;
  void resize(bool amEnde, int delta);
  void changed(int kind);
  double valueFunction(double channel, double index);
  void copyFieldsTo(TKurve& other) const;

  TKurven* besitzer_ = nullptr;
  ChangeHook hook_;
  bool berechnet_ = false;
  bool fremdeWerte_ = false;
  bool sichtbar_ = true;
  int id_ = -1;
  int bitNummer_ = -1;
  int adresse_ = 0;
  int parameter_ = 0;
  int achse_ = 0;
  int werteanzahl_ = 0;
  double faktor_ = 1.0;
  double offset_ = 0.0;
  std::string formel_;
  std::string reservewert_;
  std::string anzeigeformat_;
  DisplayFormat format_;
  std::string name_;
  std::string einheit_;
  std::uint32_t druckfarbe_ = 0;
  std::uint32_t farbe_ = 0;
  TKurve* basiskurve_ = nullptr;
  Werte werte_;
  const Werte* fremde_ = nullptr;  // the base curve's values (bit curves)
  std::unique_ptr<TMethodParser> parser_;
  double* n_ = nullptr;
  bool evaluating_ = false;
};

}  // namespace viewer
