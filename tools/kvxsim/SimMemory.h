#pragma once
// A sparse memory image of the simulated controller: bytes never written
// (or erased) read as 0xFF.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tools::kvxsim {

class SimMemory {
 public:
  void write(std::uint32_t address, std::string_view bytes);
  std::string read(std::uint32_t address, std::size_t length) const;
  // Erases from..to inclusive.
  void erase(std::uint32_t from, std::uint32_t to);
  bool empty() const { return pages_.empty(); }
  bool written(std::uint32_t address) const;
  // Lowest and highest address ever written since the last erase of it.
  bool range(std::uint32_t& lowest, std::uint32_t& highest) const;

 private:
  static constexpr std::uint32_t kPageBytes = 4096;
  struct Page {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kPageBytes, 0xFF);
    std::vector<bool> written = std::vector<bool>(kPageBytes, false);
  };
  std::map<std::uint32_t, Page> pages_;  // by page number
};

}  // namespace tools::kvxsim
