// The 7-in-8 armour: any text decodes within its buffer, and bytes survive
// an encode and decode unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "iflib/codec/Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Eight characters carry seven bytes and an incomplete last group is dropped: 17 characters give
  // 14 bytes. The decoder gets only a pointer, so the buffer must have exactly this size.
  std::vector<std::uint8_t> decoded(size / 8 * 7);
  if (iflib::codec::armourDecode(text, decoded.data()) != decoded.size()) std::abort();

  // Cut to whole groups of seven, so 20 input bytes become 14.
  std::vector<std::uint8_t> bytes(data, data + size / 7 * 7);
  std::string armoured;
  iflib::codec::armourEncode(bytes, armoured);
  if (armoured.size() != iflib::codec::armouredSize(bytes.size())) std::abort();
  std::vector<std::uint8_t> back(bytes.size());
  iflib::codec::armourDecode(armoured, back.data());
  // An empty vector's data() may be null, which memcmp must not get.
  if (!bytes.empty() && std::memcmp(back.data(), bytes.data(), bytes.size()) != 0) std::abort();
  return 0;
}
