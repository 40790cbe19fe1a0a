#pragma once
// Change reasons the chart passes on to its recording window, and which
// change kind of the curve set (ChangeKind.h) becomes which reason.

#include <optional>

namespace viewer {

enum TReason : int {
  kReasonGeladen = 0,  // after loading a file; acts like kReasonAlles
  kReasonAlles = 1,    // first curve added, or the whole set changed
  kReasonAktuelleKurve = 2,
  kReasonOffset = 4,
  kReasonSichtbar = 5,
  kReasonKurveNeu = 6,  // a curve added, or values of a curve changed
  kReasonAnzeigeformat = 7,
  kReasonAchse = 8,
  kReasonAdresse = 9,
  kReasonName = 10,
  kReasonEinheit = 11,
  kReasonReservewert = 12,
  kReasonXKurve = 13,
  kReasonFarbe = 14,
  kReasonFaktor = 15,
  kReasonTriggerzeit = 16,
  kReasonZeitabstand = 17,
  kReasonHintergrund = 18,
  kReasonBeschreibung = 19,
  kReasonFormel = 20,
};

// The reason for a change kind; none for a kind the chart ignores.
std::optional<TReason> ReasonForKind(int kind);

}  // namespace viewer
