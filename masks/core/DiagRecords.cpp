/*
 * Keeps a list's references and descriptions paired while entries are removed or sorted, matches
 * references with catalogue entries, and lays out the flags of an I/O list in words. The layout
 * depends on order: the list must be sorted as SortEAList does before BuildEAWords runs, whose
 * slots and masks then select bits in words converted by WireWord.
 */
#include "masks/core/DiagRecords.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace masks::diag {

void ParamListe::removeAt(std::size_t i) {
  if (i >= refs.size()) return;
  refs.erase(refs.begin() + static_cast<std::ptrdiff_t>(i));
  descs.erase(descs.begin() + static_cast<std::ptrdiff_t>(i));
}

// The pointers aim into refs and become invalid when it reallocates, is sorted or loses an entry,
// so the result must not be used after such a change.
iflib::ProtoKanalListe ParamListe::kanalListe() {
  iflib::ProtoKanalListe out;
  out.reserve(refs.size());
  for (AufzeichnungsKanalDef& r : refs) out.push_back(&r);
  return out;
}

bool sameKey(const AufzeichnungsKanalDef& a, const AufzeichnungsKanalDef& b) {
  return a.identifier == b.identifier && a.axis == b.axis && a.number == b.number;
}

std::string catalogueName(const BusObjektDef& entry, const AufzeichnungsKanalDef& ref) {
  std::string name = entry.name;
  for (const BusObjektOption& o : entry.options) {
    if (o.value == ref.axis) name += "   " + o.text;
  }
  if (entry.isArray) {
    const std::int64_t index = static_cast<std::int64_t>(ref.number) - entry.base;
    name += "   " + std::to_string(index);
  }
  return name;
}

namespace {

// An array entry accepts a range of indices: with base 100, low 0 and high 7, number 105 gives
// index 5 and matches, while 99 gives -1 and does not. The 64-bit difference keeps numbers below
// the base negative.
bool numberMatches(const BusObjektDef& e, std::int64_t plainNumber, std::uint32_t number) {
  if (!e.isArray) return plainNumber == static_cast<std::int64_t>(number);
  const std::int64_t index = static_cast<std::int64_t>(number) - e.base;
  return e.low <= index && index <= e.high;
}

bool entryMatches(const BusObjektDef& e, std::int8_t axis, std::uint32_t number) {
  // Axis -1 means no axis: it is required for an entry without options and refused for one with
  // them.
  if (e.options.empty()) return axis == -1 && numberMatches(e, e.low, number);
  if (axis == -1) return false;
  const auto option = std::find_if(e.options.begin(), e.options.end(),
                                   [&](const BusObjektOption& o) { return o.value == axis; });
  if (option == e.options.end()) return false;
  return numberMatches(e, option->number, number);
}

}  // namespace

int findCatalogueEntry(const std::vector<BusObjektDef>& catalogue, std::uint32_t identifier, std::int8_t axis,
                       std::uint32_t number) {
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    if (catalogue[i].identifier == identifier && entryMatches(catalogue[i], axis, number))
      return static_cast<int>(i);
  }
  return -1;
}

std::vector<AufzeichnungsKanalDef> CopyParamRefList(const std::vector<AufzeichnungsKanalDef>& refs) {
  return refs;
}

std::vector<ParaBeschreibung> CopyParamDescList(const std::vector<ParaBeschreibung>& descs) { return descs; }

// Sorts positions rather than entries, since refs and descs are separate vectors that need the
// same permutation.
void SortEAList(ParamListe& list) {
  std::vector<std::size_t> order(list.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const AufzeichnungsKanalDef& x = list.refs[a];
    const AufzeichnungsKanalDef& y = list.refs[b];
    if (x.identifier != y.identifier) return x.identifier < y.identifier;
    if (x.axis != y.axis) return x.axis < y.axis;
    return x.number < y.number;
  });
  ParamListe sorted;
  for (std::size_t i : order) sorted.append(list.refs[i], list.descs[i]);
  list = std::move(sorted);
}

}  // namespace masks::diag

namespace masks::diag {

// Numbers 1, 32, 33 and 97 of one group fall into words 0, 0, 1 and 3 and get slots 1, 1, 2 and 3,
// so words without flags take no slot; the result is 4.
std::size_t BuildEAWords(ParamListe& list) {
  if (list.empty()) return 0;
  std::size_t slots = 1;
  std::int64_t lastWord = -1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    AufzeichnungsKanalDef& r = list.refs[i];
    if (i == 0 || r.identifier != list.refs[i - 1].identifier || r.axis != list.refs[i - 1].axis)
      lastWord = -1;
    const std::uint32_t bit = r.number == 0 ? 0 : r.number - 1;  // number 0 is refused when read
    const std::int64_t word = bit / 32;
    if (word > lastWord) {
      ++slots;
      lastWord = word;
    }
    r.wordSlot = static_cast<std::uint8_t>(std::min<std::size_t>(slots - 1, 255));
    r.bitMask = std::uint32_t{1} << (bit % 32);
  }
  return slots;
}

std::uint32_t WireWord(std::uint32_t raw) {
  unsigned char b[4];
  // Taking the bytes in memory order gives the same result on any host: 00 00 00 01 becomes 1.
  std::memcpy(b, &raw, 4);
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

}  // namespace masks::diag
