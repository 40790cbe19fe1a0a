#pragma once
// The byte groups of the Profibus-DP and Interbus-S mapping dialogs: the
// cyclic data of one direction cut into groups of up to 8 bytes (the last
// Interbus group up to 4), one group per block, each group usable only when
// the one before is full. The model keeps the group counts, the total and
// which picker buttons are enabled, and writes the blocks of the direction
// on an OK that passed its checks.

#include <array>
#include <vector>

#include "fieldbus/core/BusParamLists.h"
#include "fieldbus/core/FieldbusConstants.h"

namespace fieldbus {

struct ByteGroupRules {
  int groups;          // 4 Profibus-DP, 3 Interbus-S
  int lastGroupLimit;  // bytes of the last group: 8, or 4 for Interbus-S
  int maxTotal;        // 32 or 20
};
inline constexpr ByteGroupRules kProfibusGroups{4, 8, 32};
inline constexpr ByteGroupRules kInterbusGroups{3, 4, 20};
inline constexpr int kGroupBytes = 8;

class ByteGroupModel {
 public:
  // `lists` holds one pair of lists per group (the dialog's copies);
  // `storedTotal` is the direction's total byte of the table.
  ByteGroupModel(const ByteGroupRules& rules, std::vector<BlockLists>& lists, int storedTotal);

  int Count(int group) const { return x_counts[static_cast<std::size_t>(group)]; }
  int Total() const { return x_total; }
  void SetTotal(int total) { x_total = total; }
  bool PickerEnabled(int group) const { return x_enabled[static_cast<std::size_t>(group)]; }
  // Whether the group's list box shows its list when the dialog opens.
  bool Shown(int group) const { return x_shown[static_cast<std::size_t>(group)]; }

  // After the picker of `group` returned: its count from its entries (a
  // standard-protocol object refuses groups after the first, a last group
  // over its limit loses its last entry, each with its message), the total
  // and the picker buttons.
  void Recount(int group);
  // OK: the order of the groups and the total's range, each with its
  // message; then the direction's blocks, groups-used byte and total byte.
  // False when nothing was written.
  bool Write(BusTabelle& table, Direction direction);

 private:
  bool IsStandardProtocol(const BusParamDesc& d) const;
  int Sum(int group) const;

  ByteGroupRules x_rules;
  std::vector<BlockLists>& x_lists;
  std::array<int, 4> x_counts{};
  std::array<bool, 4> x_enabled{};
  std::array<bool, 4> x_shown{};
  int x_total = 0;
};

}  // namespace fieldbus
