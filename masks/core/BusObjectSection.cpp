/*
 * Reads one [PAR<k>] section into a record by splitting its values into words and hex fields. The
 * steps run in a fixed order: Kenn gives the identity, Wert the limits and the option count, and
 * that count decides how many Ach keys are read. The first step to fail ends the read, and the
 * fields set up to then stay in the record.
 */
#include "masks/core/BusObjectSection.h"

#include "masks/core/DiagConstants.h"
#include "masks/core/DiagFields.h"
#include "platform/profile/ProfileDocument.h"

namespace masks::diag {

namespace {

constexpr std::size_t kWertFields = 10;

bool parseKenn(const std::string& v, BusObjektDef& e) {
  const auto words = splitWords(v);
  if (words.size() < 2 || !parseHex32(words[0], e.identifier)) return false;
  e.name = fromFileWord(words[1], kTextChars);
  if (words.size() >= 3) e.secondText = fromFileWord(words[2], kTextChars);
  return true;
}

bool parseWert(const std::string& v, BusObjektDef& e, std::size_t& optionCount) {
  std::vector<std::uint32_t> f;
  if (!parseHexFields(v, kWertFields, f)) return false;
  // The hex fields hold 32-bit patterns, so FFFFFFFF becomes -1.
  e.low = static_cast<std::int32_t>(f[0]);
  e.high = static_cast<std::int32_t>(f[1]);
  e.base = static_cast<std::int32_t>(f[2]);
  e.maxDigits = static_cast<std::uint8_t>(f[3]);
  e.maxDecimals = static_cast<std::uint8_t>(f[4]);
  e.isArray = static_cast<std::uint8_t>(f[5]);
  optionCount = f[6];
  e.writable = static_cast<std::uint8_t>(f[7]);
  e.attribute = static_cast<std::uint8_t>(f[8]);
  e.colour = static_cast<std::uint8_t>(f[9]);
  // This bound limits how many Ach keys the caller goes on to read.
  return optionCount <= kMaxOptions;
}

bool parseOption(const std::string& v, BusObjektOption& o) {
  const auto words = splitWords(v);
  std::uint32_t value = 0, number = 0;
  if (words.size() < 3 || !parseHex32(words[0], value) || !parseHex32(words[1], number)) return false;
  o.value = static_cast<std::int32_t>(value);
  o.number = static_cast<std::int32_t>(number);
  o.text = fromFileWord(words[2], kTextChars);
  return true;
}

}  // namespace

bool ReadObjectSection(const platform::profile::ProfileDocument& doc, long k, BusObjektDef& e) {
  const std::string section = "PAR" + std::to_string(k);
  std::size_t options = 0;
  if (!parseKenn(doc.get(section, "Kenn", kEmpty), e)) return false;
  if (!parseWert(doc.get(section, "Wert", kEmpty), e, options)) return false;
  for (std::size_t j = 1; j <= options; ++j) {
    BusObjektOption o;
    if (!parseOption(doc.get(section, "Ach" + std::to_string(j), kEmpty), o)) return false;
    // Options are appended to those already in the entry, so the caller should pass a fresh one.
    e.options.push_back(std::move(o));
  }
  return true;
}

}  // namespace masks::diag
