#pragma once
// Change kinds a curve set reports to its observers (chart, legend grid).

namespace viewer {

enum ChangeKind : int {
  kChangeErsteKurve = 0,  // first curve added to an empty set
  kChangeKurveNeu = 1,    // curve appended or inserted; -1: bit curves formed or joined
  kChangeOffset = 3,
  kChangeSichtbar = 4,
  kChangeFarbe = 5,
  kChangeFaktor = 6,
  kChangeAnzeigeformat = 7,
  kChangeFormel = 8,
  kChangeAchse = 9,
  kChangeAdresse = 10,
  kChangeName = 11,
  kChangeEinheit = 12,
  kChangeReservewert = 13,
  kChangeBeschreibung = 14,
  kChangeZeitabstand = 15,
  kChangeTriggerzeit = 16,
  kChangeAktuelleKurve = 17,
};

}  // namespace viewer
