#pragma once
// How many syncs (a file's or a folder's) this process has asked of the disk
// through the file layer; benchmarks and tests count them.

#include <cstdint>

namespace platform::fs {

std::uint64_t syncsMade();

}  // namespace platform::fs
