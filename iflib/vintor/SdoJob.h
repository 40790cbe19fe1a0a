#pragma once
// The request buffer of every CANopen request: what the step functions keep
// between two events. The host allocates the size that build 0 returns and
// hands the buffer back through GetTelegram.

#include <cstdint>
#include <type_traits>

#include "iflib/contract/ProtoBuilders.h"
#include "iflib/vintor/VintorConstants.h"

namespace iflib::vintor {

// One object of the identification and what its upload delivered.
struct IdentitySlot {
  std::uint32_t index = 0;
  std::uint32_t subindex = 0;
  std::uint8_t data[kSegmentStoreBytes + 4] = {};
  std::uint32_t length = 0;
};

// What a finished upload is for.
enum class UploadPurpose : std::uint32_t { Identity, Value, Presence };

struct SdoJob {
  IdentitySlot slots[kIdentitySlots];
  const ProtoRecordList* list = nullptr;  // the caller's records (value requests)
  std::uint32_t current = 0;              // list entry or identity slot
  UploadPurpose purpose = UploadPurpose::Identity;
  std::uint32_t index = 0;     // object of the running SDO exchange
  std::uint32_t subindex = 0;  // its subindex
  double scale = 1.0;          // of the current entry
  std::uint32_t startState = 0;
  // Segmented upload: 0 none, 1 or 2 the toggle of the next segment request
  // (1: 0x60, 2: 0x70), 3 the last segment arrived.
  std::uint32_t segmentToggle = 0;
  std::uint32_t segmentCount = 0;
  std::uint8_t segments[kSegmentStoreBytes + 1] = {};
};

static_assert(std::is_trivially_destructible_v<SdoJob>, "the host frees the buffer as bytes");

}  // namespace iflib::vintor
