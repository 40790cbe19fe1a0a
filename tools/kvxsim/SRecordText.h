#pragma once
// S2 records as the controller's monitor writes them and as firmware files
// hold them: "S2", the count, a three-byte address, the data bytes and the
// checksum in upper-case hex, CR LF after each record.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tools::kvxsim {

// The end record that follows the S2 records.
inline constexpr const char* kS8EndRecord = "S804000000FB";

// One S2 record of `data` at `address`.
std::string s2Record(std::uint32_t address, std::string_view data);
// S2 records of `perRecord` data bytes each from `address` on, without an
// end record.
std::string s2Records(std::uint32_t address, std::string_view data, std::size_t perRecord);

}  // namespace tools::kvxsim
