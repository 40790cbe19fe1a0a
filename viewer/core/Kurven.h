#pragma once
// The curve set of one recording: curves sharing one time base, the
// description, the display switches and one change event that the chart and
// the legend grid observe. Bit curves split from one channel count as that
// channel for files, automation and the formula function VALUE.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "viewer/core/Kurve.h"

namespace viewer {

class TKurven {
 public:
  // (curve index or -1 for the whole set, change kind, extra value)
  using ChangeEvent = std::function<void(int index, int kind, int extra)>;

  TKurven();
  ~TKurven();
  TKurven(const TKurven&) = delete;
  TKurven& operator=(const TKurven&) = delete;

  int Anzahl() const { return static_cast<int>(kurven_.size()); }
  TKurve* Kurve(int index) const;
  int IndexVon(const TKurve* kurve) const;
  int LogischeAnzahl() const;
  TKurve* LogischeKurve(int number) const;

  // A null curve is created with the set's value count. Returns the curve.
  TKurve* Hinzufuegen(std::unique_ptr<TKurve> kurve = nullptr);
  TKurve* Einfuegen(std::unique_ptr<TKurve> kurve, int index);
  // Takes the curve out of the list and hands it back.
  std::unique_ptr<TKurve> Entfernen(TKurve* kurve);
  void LeereKurvenAnhaengen(int n);
  void WerteanzahlAendern(bool amEnde, int delta);

  int Werteanzahl() const { return werteanzahl_; }
  int LetzteId() const { return letzteId_; }
  int AktuelleKurve() const { return aktuelleKurve_; }
  void SetAktuelleKurve(int index);
  double Zeitabstand() const { return zeitabstand_; }
  void SetZeitabstand(double ms);
  double Triggerzeit() const { return triggerzeit_; }
  void SetTriggerzeit(double ms);
  const std::vector<std::string>& Beschreibung() const { return beschreibung_; }
  void SetBeschreibung(const std::vector<std::string>& lines);

  bool ZeigeReservespalte = false;
  bool ZeigeAdresse = false;
  bool ZeigeAchse = true;
  std::string ReservespaltenTitel;
  std::string Dateiname;

  void SetOnChange(ChangeEvent handler) { onChange_ = std::move(handler); }
  // Nested suspends need as many resumes.
  void SuspendNotifications() { ++suspended_; }
  void ResumeNotifications();
  bool NotificationsOn() const { return suspended_ == 0; }

 private:
  TKurve* attach(std::unique_ptr<TKurve> kurve, int index);
  void curveChanged(TKurve& kurve, int kind);
  bool regroup(TKurve*& kurve);
  bool join(TKurve*& kurve);
  bool split(TKurve* kurve);
  void raise(int index, int kind, int extra = 0);

  std::vector<std::unique_ptr<TKurve>> kurven_;
  // Curves split into bit curves wait here while their bit curves show them.
  std::vector<std::unique_ptr<TKurve>> geteilte_;
  std::vector<std::string> beschreibung_;
  int werteanzahl_ = 0;
  int letzteId_ = -1;
  int aktuelleKurve_ = 0;
  double zeitabstand_ = 0.0;
  double triggerzeit_ = 0.0;
  ChangeEvent onChange_;
  int suspended_ = 0;
};

}  // namespace viewer
