#pragma once
// The rules of the CANopen mapping dialogs: how a stored transmission type
// is shown, and how the chosen PDO count, types and SYNC counts are written
// back into the blocks of a direction. Nothing is written while a check
// fails (each with its message).

#include <array>
#include <string>

#include "records/BusTabelle.h"

namespace fieldbus {

inline constexpr int kPdoCount = 4;
inline constexpr int kMaxSyncCount = 240;

// How a transmit PDO with stored type `type` and block mode `mode` is shown:
// the type value to select in the type list, and the SYNC count.
struct ShownPdoType {
  int type;
  int syncCount;
};
ShownPdoType ShowStoredTxType(std::uint8_t type, std::uint32_t mode);

// What the user chose for one PDO.
struct PdoChoice {
  bool hasObjects = false;
  bool hasType = false;  // a type is selected
  std::string typeText;  // "Sync", "Sync-COS", "Sync-RTR", "COS", "COS-Prof" or another
  int typeValue = 0;     // the number behind the type in the list
  int syncCount = 0;
};

// OK of the transmit dialog: the PDO count n and the four PDOs. Asks 20028
// for n = 0. True when the table was written (blocks, byte 9, byte 11);
// `choices` may get SYNC counts set back to 1.
bool WriteCanTransmit(BusTabelle& table, int n, std::array<PdoChoice, kPdoCount>& choices);
// OK of the receive dialog (blocks, byte 8); asks 20015 for n = 0.
bool WriteCanReceive(BusTabelle& table, int n, const std::array<PdoChoice, kPdoCount>& choices);

}  // namespace fieldbus
