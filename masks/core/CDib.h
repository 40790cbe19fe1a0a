#pragma once
// A device-independent bitmap kept as a packed DIB (header, colour table,
// pixels) with the palette built from its colour table. Reads never go past
// the DIB's own bytes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace masks {

class ArchiveReader;
class ArchiveWriter;

class CDib {
 public:
  using PaletteEntry = std::array<std::uint8_t, 3>;  // red, green, blue

  void Clear();
  // DWORD count and the bytes; DWORD 0 for an empty DIB.
  void Serialize(ArchiveWriter& out) const;
  // Never throws: status 3 for an empty or short record, 5 when too large.
  void Serialize(ArchiveReader& in);
  bool CreatePalette();
  // Colour-table entries of a 1-, 4- or 8-bit DIB, bounded by the bytes present.
  int GetColorCount() const;

  void SetBytes(std::string bytes) { bytes_ = std::move(bytes); }
  const std::string& bytes() const { return bytes_; }
  const std::vector<PaletteEntry>* palette() const { return hasPalette_ ? &palette_ : nullptr; }
  int GetStatus() const { return status_; }
  void SetPaletteOnLoad(bool on) { paletteOnLoad_ = on; }
  const std::string& name() const { return name_; }

 private:
  std::uint32_t HeaderSize() const;

  std::string bytes_;
  std::vector<PaletteEntry> palette_;
  bool hasPalette_ = false;
  int status_ = 0;
  std::string name_;
  bool paletteOnLoad_ = false;
};

}  // namespace masks
