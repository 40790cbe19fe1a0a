// The fieldbus table image as a controller or a file delivers it: read
// whatever its length, and a read table written back and read again equal.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "records/BusTabelle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bool complete = false;
  const BusTabelle table =
      fieldbus::FromControllerImage(std::span<const std::uint8_t>(data, size), &complete);
  const auto image = fieldbus::ToControllerImage(table);
  const BusTabelle again =
      fieldbus::FromControllerImage(std::span<const std::uint8_t>(image.data(), image.size()));
  if (fieldbus::ToControllerImage(again) != image) std::abort();
  return 0;
}
