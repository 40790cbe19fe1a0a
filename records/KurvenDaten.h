#pragma once
// One curve table and its points, as the curve window keeps them and the
// interface library reads and fills them.

#include <cstdint>
#include <list>

// One point of a curve.
struct KurvenPunkt {
  double x = 0.0;
  double y = 0.0;
  std::uint8_t changeMark = 0;  // 1: changed since the last clear
};

// One curve table. The point list owns its points, in point order
// (ascending x in a valid curve); its size is the curve's point count.
struct KurvenDaten {
  std::list<KurvenPunkt> points;
  std::int32_t controllerPointCount = 0;  // as the controller reports it
  std::int32_t yTyp = 0;                  // 0 "gesteuert", 1 "geber", 2 "geschw"
  double yUmrech = 1.0;
  double yMin = 0.0;
  double yMax = 10.0;
  std::int32_t xTyp = 0;  // 0 "ms", 1 "s", 2 "min", 3 "geber"
  double xUmrech = 1.0;
  double xMin = 0.0;
  double xMax = 10.0;
  std::uint16_t aktivstatus = 0;  // 1: the curve is in use on this controller type
  std::int16_t eeprom = 0;        // 1: the controller keeps it in its EEPROM
  std::uint8_t valuesChanged = 0;
  std::uint8_t pointsChanged = 0;
};

// Back to the values after initialisation: no points, default scales and
// limits, marks cleared.
void InitKurvenDaten(KurvenDaten& curve);
