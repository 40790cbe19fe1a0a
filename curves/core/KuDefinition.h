#pragma once
// The limits and defaults that a controller type allows for its curves, as
// "ku.def" gives them.

#include <cstdint>
#include <string>

#include "curves/core/CurveConstants.h"

namespace curves {

struct KuDefinition {
  double yMin = 0.0;
  double yMax = 0.0;
  double xMin = 0.0;
  double xMax = 0.0;
  double GeberAuflMin = 0.0;
  double GeberAuflMax = 0.0;
  std::int32_t DigGeberNrMin = 0;
  std::int32_t DigGeberNrMax = 0;
  std::int32_t AnalogGeberNrMin = 0;
  std::int32_t AnalogGeberNrMax = 0;
  std::int32_t MaxKurvenPunkte = kDefaultMaxKurvenPunkte;  // all curves together
  std::int32_t MaxKurvenAnzahl = kDefaultMaxKurvenAnzahl;  // records per array
  std::int32_t EEPROM = 0;
  std::string Dateiname;
  std::int32_t Kurvenanzahl = 0;  // [Aktivstatus] entries
};

}  // namespace curves
