#pragma once
// The command blocks that the Profibus transport writes to the master
// (256 bytes, zero where nothing is said).

#include <array>
#include <cstdint>

#include "link/core/ProfiIni.h"
#include "platform/profibus/DpConstants.h"

namespace ctrllink {

using ProfibusBlock = std::array<std::uint8_t, platform::profibus::kBlockBytes>;

// The bus-parameter record of "profi.ini" (at most 65 bytes are carried).
ProfibusBlock BusParameterBlock(const std::vector<std::uint8_t>& record);
ProfibusBlock ModeBlock(std::uint8_t mode);
// The parameter telegram, then the configuration bytes, the address table
// and the slave user data, each behind its length + 2. A list that would
// not fit the block is cut at its end.
ProfibusBlock SlaveParameterBlock(const ProfiSettings& settings);
ProfibusBlock StartBlock(std::uint8_t station);
ProfibusBlock StopBlock();
// A data unit (243 bytes); with length 0 the answer request for it.
ProfibusBlock UnitBlock(const std::uint8_t* unit);

// The slave's parameter telegram: station status, both watchdog factors
// from WDFact1, the minimum station delay, the ident number (high byte
// first), the group ident, then the user parameter bytes.
std::vector<std::uint8_t> ParameterTelegram(const ProfiSettings& settings);

}  // namespace ctrllink
