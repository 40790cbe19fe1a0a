#pragma once
// Reading "kurven.kuv" of a controller folder into curve records with their
// point lists, as the initialisation sends them.

#include <string>
#include <vector>

#include "records/KurvenDaten.h"

namespace tarvini {

// 0 or the last CurveResult code set; curves holds one record per
// "Kurvenanz" (points only while no code had been set).
int ReadCurveFile(const std::string& path, std::vector<KurvenDaten>& curves);

}  // namespace tarvini
