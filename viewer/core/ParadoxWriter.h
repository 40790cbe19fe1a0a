#pragma once
// A Paradox table (.db) of floating-point fields, written by our own writer:
// a 2048-byte header with the field list, then data blocks of 2048 bytes,
// each with a 6-byte block header (next block, previous block, bytes of
// records after the first) and its records. Numbers are 8 bytes, big-endian,
// with the sign bit set for values from 0 upward and all bits inverted for
// negative ones, so that their bytes sort as the values; 8 zero bytes are an
// empty field (a value that is no number).

#include <string>
#include <vector>

#include "platform/fs/Fs.h"

namespace viewer {

class TKurven;

// Field names are cut to 25 characters and made unique.
int WriteParadoxTable(TKurven& kurven, const std::vector<std::string>& names,
                      const platform::fs::ByteSink& sink);

}  // namespace viewer
