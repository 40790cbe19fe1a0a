/*
 * Converts between the transmission types stored in a bus table and what the CANopen mapping
 * dialogs offer, in both directions. ShowStoredTxType reads a stored type and mode for display;
 * WriteCanTransmit and WriteCanReceive turn the choices back into blocks. Both writers fill a
 * local set of four blocks first and copy it to the table only after every check has passed, so a
 * refused dialog leaves the table as it was.
 */
#include "fieldbus/core/CanPdoMapping.h"

#include "fieldbus/core/FieldbusConstants.h"
#include "project/model/Messages.h"

namespace fieldbus {

using project::model::Message;
using project::model::showMessage;

namespace {

constexpr std::uint8_t kReceiveMarker = 4;
constexpr std::uint8_t kSyncRtr = 252;
constexpr std::uint8_t kCos = 254;
constexpr std::uint8_t kCosProfile = 255;
// List values for types 254 and 255 while the block mode is event. They exist only for display:
// what is stored comes from the type text, in transmitBlock.
constexpr int kShownCos = 244;
constexpr int kShownCosProfile = 245;
constexpr std::uint8_t kEventTypesFrom = 240;

// Messages per PDO 1 to 4.
constexpr int kTxNoObjects[kPdoCount] = {20039, 20040, 20041, 20042};
constexpr int kTxNoType[kPdoCount] = {20030, 20032, 20034, 20036};
constexpr int kTxRtrSync[kPdoCount] = {20031, 20033, 20035, 20037};
constexpr int kRxNoObjects[kPdoCount] = {20016, 20019, 20022, 20025};
constexpr int kRxNoType[kPdoCount] = {20017, 20020, 20023, 20026};

void tell(int id) { showMessage(Message().text(id)); }

bool ask(int id) {
  Message m;
  m.text(id);
  m.buttons = project::model::MessageButtons::OkCancel;
  return showMessage(m) == project::model::kAnswerOk;
}

// The block of a transmit PDO from its type text; false after a Sync-RTR
// with a SYNC count above 1 (which is set back to 1).
bool transmitBlock(PdoChoice& c, int k, BusBlock& b) {
  // The text decides, not the list value: 244 or 245 must not reach the table for the COS types,
  // and for "Sync" the SYNC count itself is the type, so a count of 10 stores type 10.
  const std::string& t = c.typeText;
  if (t == "COS" || t == "COS-Prof") {
    b.transmissionType = t == "COS" ? kCos : kCosProfile;
    b.blockMode = kModeEvent;
  } else if (t == "Sync") {
    b.transmissionType = static_cast<std::uint8_t>(c.syncCount);
    b.blockMode = kModeTransmit;
  } else if (t == "Sync-COS") {
    // Type 0 with the event mode marks Sync-COS. The mode has to go with it, because
    // ShowStoredTxType and the event count both look at it for type 0.
    b.transmissionType = 0;
    b.blockMode = kModeEvent;
  } else {
    b.transmissionType = static_cast<std::uint8_t>(c.typeValue);
    b.blockMode = kModeTransmit;
    // The block is already filled here, but false makes the caller drop all blocks. The count set
    // back to 1 stays in the choices, so a second OK passes this check.
    if (t == "Sync-RTR" && c.syncCount > 1) {
      tell(kTxRtrSync[k]);
      c.syncCount = 1;
      return false;
    }
  }
  return true;
}

}  // namespace

// Types 1 to 240 share the list entry 1 and carry their number as the SYNC count: stored 10 gives
// {1, 10}. Type 254 gives {244, 0} in event mode but {254, 0} in any other mode.
ShownPdoType ShowStoredTxType(std::uint8_t t, std::uint32_t m) {
  if (t == 0 && m != 0) return {t, 1};
  if (t >= 1 && t <= kMaxSyncCount) return {1, t};
  if (t == kSyncRtr) return {t, 1};
  if (t == kCos && m == kModeEvent) return {kShownCos, 0};
  if (t == kCosProfile && m == kModeEvent) return {kShownCosProfile, 0};
  return {t, 0};
}

bool WriteCanTransmit(BusTabelle& table, int n, std::array<PdoChoice, kPdoCount>& choices) {
  // Cancelling the question for n = 0 counts as an error. The loop then has nothing to check, and
  // confirming it stores four blocks in their initial state.
  bool error = n == 0 && !ask(BmText::kTxNoPdoQuestion);
  BusBlock blocks[kPdoCount] = {};
  for (int k = 0; k < n && k < kPdoCount; ++k) {
    PdoChoice& c = choices[static_cast<std::size_t>(k)];
    if (!c.hasObjects) {
      tell(kTxNoObjects[k]);
      error = true;
    } else if (!c.hasType) {
      tell(kTxNoType[k]);
      // After an error the remaining PDOs are still checked for objects and type, each with its
      // message, but transmitBlock no longer runs, so no further SYNC count is changed.
      error = true;
    } else if (!error && !transmitBlock(c, k, blocks[k])) {
      error = true;
    }
  }
  if (error) return false;
  int events = 0;
  // All four blocks are copied, not just the first n, so blocks left from an earlier, larger
  // mapping are overwritten.
  for (int k = 0; k < kPdoCount; ++k) {
    table.txBlocks[k] = blocks[k];
    const BusBlock& b = blocks[k];
    if ((b.transmissionType == 0 && b.blockMode == kModeEvent) || b.transmissionType >= kEventTypesFrom)
      ++events;
  }
  table.txBlocksInUse = static_cast<std::uint8_t>(n);
  table.canEventTxBlocks = static_cast<std::uint8_t>(events);
  return true;
}

// Unlike the transmit side, the type is taken straight from the list value and the question for n
// = 0 comes after the checks. Nothing is copied to the table before both are passed.
bool WriteCanReceive(BusTabelle& table, int n, const std::array<PdoChoice, kPdoCount>& choices) {
  bool error = false;
  BusBlock blocks[kPdoCount] = {};
  for (int k = 0; k < n && k < kPdoCount; ++k) {
    const PdoChoice& c = choices[static_cast<std::size_t>(k)];
    if (!c.hasObjects) {
      tell(kRxNoObjects[k]);
      error = true;
      continue;
    }
    if (!c.hasType) {
      tell(kRxNoType[k]);
      error = true;
    } else {
      blocks[k].transmissionType = static_cast<std::uint8_t>(c.typeValue);
    }
    blocks[k].receiveMarker = kReceiveMarker;
    blocks[k].blockMode = kModeReceive;
  }
  if (error) return false;
  if (n == 0 && !ask(BmText::kRxNoPdoQuestion)) return false;
  for (int k = 0; k < kPdoCount; ++k) table.rxBlocks[k] = blocks[k];
  table.rxBlocksInUse = static_cast<std::uint8_t>(n);
  return true;
}

}  // namespace fieldbus
