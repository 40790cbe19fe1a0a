#pragma once
// The 6-byte real of binary recording files: exponent byte with bias 129
// (0 means zero), a 39-bit fraction little-endian in bytes 1 to 5 below an
// implied leading 1, and the sign in the top bit of byte 5.

#include <cstddef>

namespace viewer::real48 {

double decode(const unsigned char* bytes);
// count values, 6 bytes each, into out: a file's values at the speed of a
// plain copy.
void decodeMany(const unsigned char* bytes, std::size_t count, double* out);
// Nearest representable value; magnitudes below the smallest become 0.
// False (bytes untouched) when the magnitude is above the largest.
bool encode(double value, unsigned char* bytes);

}  // namespace viewer::real48
