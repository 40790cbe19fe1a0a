/*
 * Translates the change kinds a curve set reports into TReason values through a fixed table. The
 * lookup keeps no state and compares exact numbers, so it does not depend on the order of the
 * rows.
 */
#include "viewer/core/ChangeReason.h"

#include <array>
#include <utility>

#include "viewer/core/ChangeKind.h"

namespace viewer {

std::optional<TReason> ReasonForKind(int kind) {
  // The length is written out and must grow with each new row, or the table does not compile.
  static constexpr std::array<std::pair<int, TReason>, 17> kTable{{
      {kChangeErsteKurve, kReasonAlles},
      {kChangeKurveNeu, kReasonKurveNeu},
      {kChangeOffset, kReasonOffset},
      {kChangeSichtbar, kReasonSichtbar},
      {kChangeFarbe, kReasonFarbe},
      {kChangeFaktor, kReasonFaktor},
      {kChangeAnzeigeformat, kReasonAnzeigeformat},
      {kChangeFormel, kReasonFormel},
      {kChangeAchse, kReasonAchse},
      {kChangeAdresse, kReasonAdresse},
      {kChangeName, kReasonName},
      {kChangeEinheit, kReasonEinheit},
      {kChangeReservewert, kReasonReservewert},
      {kChangeBeschreibung, kReasonBeschreibung},
      {kChangeZeitabstand, kReasonZeitabstand},
      {kChangeTriggerzeit, kReasonTriggerzeit},
      {kChangeAktuelleKurve, kReasonAktuelleKurve},
  }};
  for (const auto& [k, reason] : kTable) {
    if (k == kind) return reason;
  }
  // Reached by numbers without a row, such as 2 or -1; callers must handle the empty result.
  return std::nullopt;
}

}  // namespace viewer
