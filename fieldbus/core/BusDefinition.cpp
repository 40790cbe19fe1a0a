/*
 * Reads a bus definition file into texts and objects, and matches the entries of a block against
 * those objects. `LoadBusDefinition` checks the file's name, then reads the section texts and last
 * the objects, while the Read functions fetch one part alone. `FindObject` undoes the stored form
 * of an entry to see which object it came from, and `DescribeEntries` turns the result into
 * display names. No state is kept between calls: each reading function parses the file anew.
 */
#include "fieldbus/core/BusDefinition.h"

#include "fieldbus/core/FieldbusConstants.h"
#include "masks/core/BusObjectSection.h"
#include "masks/core/DiagFields.h"
#include "platform/fs/Fs.h"
#include "platform/profile/ProfileDocument.h"
#include "platform/text/Text.h"

namespace fieldbus {

namespace {

using platform::profile::ProfileDocument;

// The part of a path after its last folder separator.
std::string ownName(const std::string& path) {
  // Either kind of slash counts, whichever comes last: "a\b/c.def" gives "c.def". A path without
  // one is returned whole.
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A text key: absent gives the "missing" default, present and empty marks
// the section faulty.
std::string readText(const ProfileDocument& doc, const std::string& section, const char* key, bool& faulty) {
  // `faulty` is only ever set, never cleared, so one flag can pass through a row of calls and
  // still tell at the end whether a key was empty. The text is cut to one byte less than the
  // buffer size.
  std::string value;
  if (!doc.find(section, key, value)) return kProfileEmpty;
  if (value.empty()) faulty = true;
  return platform::text::cut(value, kSectionTextBufferBytes - 1);
}

// "Hilf": a number followed by a text.
bool readHelp(const ProfileDocument& doc, const std::string& section, BusSectionTexts& out) {
  // The scan moves `pos` past the number, and the words are taken from what follows. Only the
  // first word becomes the help text. `out` is written only when both parts are there.
  const std::string value = doc.get(section, "Hilf", kProfileEmpty, kSectionTextBufferBytes);
  std::size_t pos = 0;
  long number = 0;
  if (!platform::text::scanNextLong(value, pos, number)) return false;
  const auto words = masks::diag::splitWords(std::string_view(value).substr(pos));
  if (words.empty()) return false;
  out.helpNumber = number;
  out.helpText = std::string(words[0]);
  return true;
}

// Both types bear the same name in different namespaces, and several fields change their meaning
// on the way: the decimals become the axis bound and the array mark tells whether the user enters
// a value.
BusObjektDef fromSection(const masks::diag::BusObjektDef& s) {
  // The object section's ten values, read by their meaning for the bus.
  BusObjektDef o;
  o.number = s.identifier;
  o.name = s.name;
  o.secondText = s.secondText;
  o.fixedOrMin = s.low;
  o.max = s.high;
  // Unsigned, because adding the base and taking it off again are done modulo 2^32. A base of -1
  // becomes 0xFFFFFFFF: an entered 5 is stored as 4, and 4 minus the base gives 5 again.
  o.base = static_cast<std::uint32_t>(s.base);
  o.length = s.maxDigits;
  o.axisBound = s.maxDecimals;
  o.valueRange = s.isArray;
  o.flagA = s.writable;
  o.flagB = s.attribute;
  o.flagC = s.colour;
  for (const auto& option : s.options)
    o.options.push_back({option.value, static_cast<std::uint32_t>(option.number), option.text});
  return o;
}

int readObjects(const ProfileDocument& doc, const std::string& section, std::vector<BusObjektDef>& out) {
  out.clear();
  // "PaAn" holds the first and last section number, both included: "3 5" reads sections 3, 4 and
  // 5, and "3 3" reads one. A missing number or a first above the last is faulty.
  const std::string range = doc.get(section, "PaAn", kProfileEmpty, kRangeBufferBytes);
  std::size_t pos = 0;
  long first = 0, last = 0;
  if (!platform::text::scanNextLong(range, pos, first) || !platform::text::scanNextLong(range, pos, last) ||
      first > last)
    return DefResult::kFaulty;
  for (long n = first; n <= last; ++n) {
    masks::diag::BusObjektDef s;
    // The first faulty section refuses them all, so reading stops there.
    if (!masks::diag::ReadObjectSection(doc, n, s)) {
      // Drops the objects already read, so the caller sees either the full list or none.
      out.clear();
      return DefResult::kFaulty;
    }
    out.push_back(fromSection(s));
  }
  return DefResult::kOk;
}

// Reads on after a faulty key, so `out` holds whatever could be read even when the result is
// kFaulty.
int readSectionTexts(const ProfileDocument& doc, const std::string& section, BusSectionTexts& out) {
  bool faulty = false;
  out.caption = readText(doc, section, "Tite", faulty);
  out.objectLabel = readText(doc, section, "PaAr", faulty);
  out.valueLabel = readText(doc, section, "PaNu", faulty);
  out.optionLabel = readText(doc, section, "Achs", faulty);
  out.steu = readText(doc, section, "Steu", faulty);
  out.pana = readText(doc, section, "PaNa", faulty);
  out.paei = readText(doc, section, "PaEi", faulty);
  out.stel = readText(doc, section, "Stel", faulty);
  out.axisLabel = readText(doc, section, "Nach", faulty);
  out.footLabel = readText(doc, section, "FTex", faulty);
  // An absent "MaxA" is no fault and leaves the length at 0; one that is present but empty is a
  // fault.
  std::string maxA;
  out.maxBlockLength = 0;
  if (doc.find(section, "MaxA", maxA)) {
    if (maxA.empty()) faulty = true;
    out.maxBlockLength = static_cast<std::int16_t>(platform::text::toLong(maxA));
  }
  // Stricter than the text keys: unless "Hilf" gives both a number and a word, the whole section
  // is faulty.
  if (!readHelp(doc, section, out)) {
    out.helpNumber = 0;
    return DefResult::kFaulty;
  }
  return faulty ? DefResult::kFaulty : DefResult::kOk;
}

bool load(const std::string& path, ProfileDocument& doc) { return doc.load(path) == 0; }

// With a value range, the option's own `objectValue` is ignored and the entered value decides;
// without one, the two values must be equal.
bool optionFits(const BusObjektDef& o, const BusObjektOption& option, const BusParamRef& ref,
                std::uint8_t length) {
  if (option.value != ref.optionValue) return false;
  if (o.hasValueRange()) {
    // Takes the base off to get back what the user typed. With base 100 and limits 0 to 10, a
    // stored 105 gives 5 and fits, while 95 gives -5 and does not; the signed cast is what makes
    // it negative.
    const auto entered = static_cast<std::int32_t>(ref.objectValue - o.base);
    return entered >= o.fixedOrMin && entered <= o.max && o.length == length;
  }
  return option.objectValue == ref.objectValue && o.length == length;
}

bool objectFits(const BusObjektDef& o, const BusParamRef& ref, std::uint8_t length) {
  // Only the low 16 bits of the numbers count, so 0x12000 and 0x2000 match.
  if ((o.number & 0xFFFF) != (ref.objectNumber & 0xFFFF)) return false;
  if (!o.options.empty()) {
    // -1 marks an entry without an option. An object with options needs one, and an object without
    // options refuses an entry that has one.
    if (ref.optionValue == -1) return false;
    for (const BusObjektOption& option : o.options)
      if (optionFits(o, option, ref, length)) return true;
    return false;
  }
  if (ref.optionValue != -1) return false;
  if (o.hasValueRange()) {
    const auto entered = static_cast<std::int32_t>(ref.objectValue - o.base);
    return entered >= o.fixedOrMin && entered <= o.max && o.length == length;
  }
  return static_cast<std::uint32_t>(o.fixedOrMin) == ref.objectValue && o.length == length;
}

}  // namespace

int LoadBusDefinition(const std::string& section, const std::string& path, BusDefinition& out) {
  // Emptied first, so nothing from an earlier load survives on any of the returns below.
  out = {};
  // This check separates a missing file, which is allowed and gives an empty definition, from one
  // that exists but cannot be loaded, which is faulty.
  if (!platform::fs::exists(path)) return DefResult::kOk;
  ProfileDocument doc;
  if (!load(path, doc)) return DefResult::kFaulty;
  // Guards against a file copied or renamed under another name. Without a name entry the default
  // "leer" is compared and normally fails as well.
  if (doc.get("Allg", "Name", "leer", kNameBufferBytes) != ownName(path)) return DefResult::kFaulty;
  // With faulty texts the objects are not read at all, so `out.objects` stays empty while part of
  // the texts may be filled.
  if (readSectionTexts(doc, section, out.texts) != DefResult::kOk) return DefResult::kFaulty;
  return readObjects(doc, section, out.objects);
}

int ReadBusSectionTexts(const std::string& section, const std::string& path, BusSectionTexts& out) {
  ProfileDocument doc;
  load(path, doc);
  return readSectionTexts(doc, section, out);
}

int ReadBusObjects(const std::string& section, const std::string& path, std::vector<BusObjektDef>& out) {
  ProfileDocument doc;
  if (!load(path, doc)) {
    // The list may hold objects from an earlier call; they must not remain beside a faulty result.
    out.clear();
    return DefResult::kFaulty;
  }
  return readObjects(doc, section, out);
}

std::optional<std::vector<ChoiceLine>> ReadChoiceList(const std::string& section, const std::string& path) {
  ProfileDocument doc;
  load(path, doc);
  const int count = doc.getInt(section, "Anzahl", kChoiceListAbsent);
  // No list and an empty list differ: a count of 0 passes here and returns an empty vector.
  if (count == kChoiceListAbsent || count < 0) return std::nullopt;
  std::vector<ChoiceLine> lines;
  // The lines are keyed from 1 up to and including the count.
  for (int i = 1; i <= count; ++i) {
    const std::string value = doc.get(section, std::to_string(i), "", kChoiceBufferBytes);
    const auto words = masks::diag::splitWords(value);
    if (words.empty()) break;  // the list ends at its first missing line
    // The number is optional: "A 7" gives text "A" and value 7, while "A" alone, or a second word
    // without a number, keeps 0. Further words are ignored.
    ChoiceLine line{std::string(words[0]), 0};
    std::size_t pos = 0;
    long number = 0;
    if (words.size() > 1 && platform::text::scanNextLong(words[1], pos, number))
      line.value = static_cast<int>(number);
    lines.push_back(std::move(line));
  }
  return lines;
}

int FindObject(const std::vector<BusObjektDef>& objects, const BusParamRef& ref, std::uint8_t length) {
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (objectFits(objects[i], ref, length)) return static_cast<int>(i);
  return -1;
}

// With name "N", a matching option text "Low", a base of 100 and a stored value of 105, the result
// is "N   Low   5": the entered value is shown, not the stored one.
std::string DisplayName(const BusObjektDef& o, const BusParamRef& ref) {
  std::string name = o.name;
  for (const BusObjektOption& option : o.options)
    if (option.value == ref.optionValue) {
      name += "   ";
      name += option.text;
    }
  if (o.hasValueRange()) {
    name += "   ";
    name += std::to_string(static_cast<std::int32_t>(ref.objectValue - o.base));
  }
  return name;
}

std::string UnknownObjectName(const BusParamRef& ref) {
  // Cut to the same 16 bits that the matching uses: 0x12001 becomes "[2001]".
  return platform::text::format("[%04X]", static_cast<unsigned>(ref.objectNumber & 0xFFFF));
}

int DescribeEntries(const BusParamRefList& refs, BusParamDescList& descs,
                    const std::vector<BusObjektDef>& objects) {
  // Runs to the end of the shorter list, so both indexes stay valid when the lengths differ.
  for (std::size_t k = 0; k < refs.size() && k < descs.size(); ++k) {
    const int found = FindObject(objects, refs[k], descs[k].length);
    if (found < 0) {
      // All entries from k on are named by number, even if a later one has an object. Those before
      // k keep the names just given.
      for (std::size_t j = k; j < refs.size() && j < descs.size(); ++j)
        descs[j].displayName = UnknownObjectName(refs[j]);
      return DefResult::kNoObject;
    }
    const BusObjektDef& o = objects[static_cast<std::size_t>(found)];
    descs[k].displayName = DisplayName(o, refs[k]);
    // An object without a second text leaves the one already in the description.
    if (o.secondText) descs[k].secondText = o.secondText;
  }
  return DefResult::kOk;
}

int DescribeEntries(const BusParamRefList& refs, BusParamDescList& descs, const std::string& section,
                    const std::string& path) {
  std::vector<BusObjektDef> objects;
  // On a faulty file the descriptions are not touched.
  if (ReadBusObjects(section, path, objects) != DefResult::kOk) return DefResult::kFaulty;
  return DescribeEntries(refs, descs, objects);
}

}  // namespace fieldbus
