/*
 * Loads and stores a packed bitmap as a counted run of bytes and derives its palette from the
 * header and colour table. Loading resets the object first, then takes the bytes, and builds the
 * palette only if that was switched on beforehand. Failures end up in the status, with no bytes
 * kept.
 */
#include "masks/core/CDib.h"

#include <new>

#include "masks/core/Archive.h"
#include "masks/core/MaskConstants.h"

namespace masks {

namespace {
constexpr std::uint32_t kInfoHeader = 40;
constexpr std::uint32_t kCoreHeader = 12;

std::uint32_t le(const std::string& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  // Starts at the highest byte, so 28 00 00 00 gives 40. The caller must make sure that at + n
  // lies within b.
  for (int i = n - 1; i >= 0; --i)
    v = v << 8 | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
  return v;
}
}  // namespace

void CDib::Clear() {
  bytes_.clear();
  palette_.clear();
  hasPalette_ = false;
  status_ = 0;
  name_.clear();
}

void CDib::Serialize(ArchiveWriter& out) const {
  out.dword(static_cast<std::uint32_t>(bytes_.size()));
  out.raw(bytes_);
}

void CDib::Serialize(ArchiveReader& in) {
  Clear();
  try {
    const std::uint32_t n = in.dword();
    // Tested before the size limit, so a huge count in a short record reports a short read.
    if (n == 0 || n > in.left()) {
      status_ = PictureStatus::kShortRead;
      return;
    }
    if (n > kMaxPictureBytes) {
      status_ = PictureStatus::kTooLarge;
      return;
    }
    bytes_ = in.raw(n);
  } catch (const ArchiveError&) {
    Clear();
    status_ = PictureStatus::kException;
    return;
  } catch (const std::bad_alloc&) {
    Clear();
    status_ = PictureStatus::kTooLarge;
    return;
  }
  if (paletteOnLoad_) CreatePalette();
}

std::uint32_t CDib::HeaderSize() const { return bytes_.size() >= 4 ? le(bytes_, 0, 4) : 0; }

int CDib::GetColorCount() const {
  const std::uint32_t header = HeaderSize();
  // Headers of 40 bytes and more (V4, V5) are information headers.
  const bool info = header >= kInfoHeader;
  if (!info && header != kCoreHeader) return 0;
  // Once the whole header is known to be present, the fixed offsets below can be read.
  if (bytes_.size() < header) return 0;
  const std::uint32_t bits = info ? le(bytes_, 14, 2) : le(bytes_, 10, 2);
  std::uint32_t count = bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
  if (info && le(bytes_, 32, 4) != 0) count = le(bytes_, 32, 4);
  const std::size_t entry = info ? 4 : 3;
  // A table cut short lowers the count: 140 bytes with a 40-byte header leave room for 25 entries,
  // even if 256 are announced.
  const std::size_t room = (bytes_.size() - header) / entry;
  return static_cast<int>(std::min<std::size_t>(count, room));
}

bool CDib::CreatePalette() {
  if (bytes_.empty()) return false;
  // The old palette goes first, so after a failure palette() answers null.
  palette_.clear();
  hasPalette_ = false;
  const int count = GetColorCount();
  if (count <= 0) return false;
  const std::uint32_t header = HeaderSize();
  const std::size_t entry = header >= kInfoHeader ? 4 : 3;
  for (int i = 0; i < count; ++i) {
    const std::size_t at = header + static_cast<std::size_t>(i) * entry;  // blue, green, red
    palette_.push_back({static_cast<std::uint8_t>(bytes_[at + 2]), static_cast<std::uint8_t>(bytes_[at + 1]),
                        static_cast<std::uint8_t>(bytes_[at])});
  }
  hasPalette_ = true;
  return true;
}

}  // namespace masks
