/*
 * Keeps the byte count of each group, the total and the enabled picker buttons in step with the
 * entry lists. The constructor derives them from the stored total, Recount renews them from the
 * lists after a group was edited, and Write checks them and fills the table. The lists belong to
 * the caller and must outlive the model.
 */
#include "fieldbus/core/ByteGroupModel.h"

#include "project/model/Messages.h"
#include "fieldbus/core/FieldbusConstants.h"

namespace fieldbus {

using project::model::Message;
using project::model::showMessage;

namespace {
// The last group counts as full from this many full groups in the stored total.
constexpr int kLastGroupFullAt = 4;
}  // namespace

ByteGroupModel::ByteGroupModel(const ByteGroupRules& rules, std::vector<BlockLists>& lists, int storedTotal)
    : x_rules(rules), x_lists(lists), x_total(storedTotal) {
  x_lists.resize(static_cast<std::size_t>(rules.groups));
  // A Profibus total of 20 gives two full groups and a rest of 4: counts 8, 8, 4, 0, with the
  // first three pickers enabled. These counts come from the total alone; the lists are not read
  // until Recount.
  const int full = storedTotal / kGroupBytes;
  const int rest = storedTotal % kGroupBytes;
  x_enabled[0] = true;
  for (int g = 0; g < rules.groups; ++g) {
    // Groups behind the first one that is not full keep count 0 and stay hidden and disabled.
    if (full < g) break;
    const bool last = g == rules.groups - 1;
    const auto at = static_cast<std::size_t>(g);
    x_shown[at] = true;
    if (last)
      x_counts[at] = full >= kLastGroupFullAt ? rules.lastGroupLimit : rest;
    else
      x_counts[at] = full >= g + 1 ? kGroupBytes : rest;
    if (!last && full >= g + 1) x_enabled[at + 1] = true;
  }
}

bool ByteGroupModel::IsStandardProtocol(const BusParamDesc& d) const {
  const std::string name = d.displayName.value_or("");
  // The object is known by its exact display name in either language, so a changed wording in the
  // definition file must be followed here.
  return name == "8 Byte: Standardprotokoll" || name == "8 Byte: Standard protocol";
}

int ByteGroupModel::Sum(int group) const {
  int sum = 0;
  for (const BusParamDesc& d : x_lists[static_cast<std::size_t>(group)].descs) sum += d.length;
  return sum;
}

void ByteGroupModel::Recount(int group) {
  const auto at = static_cast<std::size_t>(group);
  BlockLists& lists = x_lists[at];
  bool refused = false;
  for (const BusParamDesc& d : lists.descs) refused = refused || (group > 0 && IsStandardProtocol(d));
  if (refused) {
    // One such object empties the whole group, and the count below then becomes 0.
    lists.clear();
    showMessage(Message().text(BmText::kStandardProtocolRefused));
  }
  x_counts[at] = Sum(group);
  const bool last = group == x_rules.groups - 1;
  if (last && x_counts[at] > x_rules.lastGroupLimit && !lists.refs.empty()) {
    showMessage(Message().text(BmText::kLastGroupFull));
    // The last entry leaves both lists, which must stay parallel.
    lists.refs.pop_back();
    lists.descs.pop_back();
    x_counts[at] = Sum(group);
  }
  x_total = 0;
  for (int g = 0; g < x_rules.groups; ++g) x_total += x_counts[static_cast<std::size_t>(g)];
  if (last) return;
  // Exactly 8 bytes open the next group; a count above or below does not.
  if (x_counts[at] == kGroupBytes) {
    x_enabled[at + 1] = true;
    return;
  }
  bool laterEmpty = true;
  for (int g = group + 1; g < x_rules.groups; ++g)
    laterEmpty = laterEmpty && x_counts[static_cast<std::size_t>(g)] == 0;
  // With counts 6, 8, 0 the later buttons stay as they are, so the second group can still be
  // emptied. Until then Write refuses the gap.
  if (laterEmpty)
    for (int g = group + 1; g < x_rules.groups; ++g) x_enabled[static_cast<std::size_t>(g)] = false;
}

bool ByteGroupModel::Write(BusTabelle& table, Direction direction) {
  bool error = false;
  for (int k = 1; k < x_rules.groups; ++k) {
    // Counts 8, 6, 4 fail at k = 2. The group that is not full has index 1, so k is also its
    // number counted from one.
    if (x_counts[static_cast<std::size_t>(k)] == 0 ||
        x_counts[static_cast<std::size_t>(k) - 1] == kGroupBytes)
      continue;
    showMessage(Message().text(BmText::kGroupNotFull, {static_cast<long long>(k)}).text(BmText::kOrderHint));
    error = true;
    if (k == x_rules.groups - 1) return false;
  }
  if (error) return false;
  // The checked total may come from SetTotal, whereas the table and x_total receive the sum of the
  // counts further down.
  if (x_total < 0 || x_total > x_rules.maxTotal) {
    showMessage(Message().text(BmText::kRangeMessage, {0LL, static_cast<long long>(x_rules.maxTotal)}));
    return false;
  }
  const bool rx = direction == kReceive;
  BusBlock* blocks = rx ? table.rxBlocks : table.txBlocks;
  for (std::size_t i = 0; i < kBusBlocks; ++i) blocks[i] = BusBlock{};
  int used = 0, total = 0;
  for (int g = 0; g < x_rules.groups; ++g) {
    const int count = x_counts[static_cast<std::size_t>(g)];
    if (count == 0) continue;
    // After the order check the filled groups are the leading ones, so block and group index
    // agree. Just the mode is set here; CBMDoc::TableFromLists writes the entries and leaves the
    // mode alone.
    blocks[used++].blockMode = rx ? kModeReceive : kModeTransmit;
    total += count;
  }
  (rx ? table.rxBlocksInUse : table.txBlocksInUse) = static_cast<std::uint8_t>(used);
  (rx ? table.rxDataLength : table.txDataLength) = static_cast<std::uint8_t>(total);
  x_total = total;
  return true;
}

}  // namespace fieldbus
