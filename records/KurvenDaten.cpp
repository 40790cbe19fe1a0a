/*
 * Resets a curve by assigning a default-built one, which also drops its points.
 */
#include "records/KurvenDaten.h"

void InitKurvenDaten(KurvenDaten& curve) { curve = KurvenDaten{}; }
