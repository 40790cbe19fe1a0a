/*
 * Converts the fixed character fields of a bus table to strings and back, and builds the window's
 * text from them. Reading stops at a zero or at the field's room, and writing clears the field
 * before a cut copy goes in. DescriptiveTexts supplies the six texts to FormatTableText, while the
 * block object lists are split at their separators, once for display and once as items.
 */
#include "fieldbus/core/TableText.h"

#include <cstring>

#include "fieldbus/core/FieldbusConstants.h"
#include "platform/text/Text.h"
#include "project/model/Messages.h"

namespace fieldbus {

namespace {

using project::model::textById;

// One byte less than the field, kept for the closing zero.
constexpr std::size_t kTextRoom = kBusTextChars - 1;

std::string fieldText(const char* field, std::size_t room) {
  return std::string(field, strnlen(field, room));
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again.
  for (std::size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
    s.replace(pos, from.size(), to);
}

void appendLists(std::string& out, const char (*lists)[kBusListChars]) {
  // Every block gets a line, even an empty one, so a list's position shows its block.
  // "Sollposition  (.0),Steuerwort;" becomes two indented lines, and its closing ';' leaves a line
  // break before the next block.
  for (std::size_t i = 0; i < kBusBlocks; ++i) {
    std::string list = fieldText(lists[i], kListTextRoom);
    replaceAll(list, ",", "\n\t");
    replaceAll(list, ";", "\n");
    out += "\n\t";
    out += list;
  }
}

void writeField(char* field, const std::string& text) {
  // Clearing the whole field removes the tail of a longer old text and supplies the closing zero.
  std::memset(field, 0, kBusTextChars);
  const std::string cut = platform::text::cut(text, kTextRoom);
  std::memcpy(field, cut.data(), cut.size());
}

}  // namespace

std::string FormatTableText(const BusTabelle& t) {
  static constexpr int kLabels[6] = {BmText::kBusNameLabel, BmText::kText2Label, BmText::kText3Label,
                                     BmText::kText4Label,   BmText::kText5Label, BmText::kText6Label};
  const std::array<std::string, 6> texts = DescriptiveTexts(t);
  std::string out;
  // Built by appending: GCC warns falsely of overlapping copies for text + text at -O3.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    out += '\n';
    out += textById(kLabels[i]);
    out += '\t';
    out += texts[i];
  }
  out += "\n\n\n";
  out += textById(BmText::kReceiveHeading);
  out += '\n';
  appendLists(out, t.rxLists);
  out += "\n\n";
  out += textById(BmText::kTransmitHeading);
  out += '\n';
  appendLists(out, t.txLists);
  return out;
}

std::string BuildTableText(const BusTabelle& t) {
  return t.IsEmpty() ? textById(BmText::kNoTable) : FormatTableText(t);
}

std::string OverviewBusName(const BusTabelle& t) {
  // An empty name is replaced by a library text for CANopen only; a bus type not listed here shows
  // its stored name, even if empty.
  switch (t.busType) {
    case kBusCanOpen: {
      const std::string own = fieldText(t.busName, kTextRoom);
      return own.empty() ? textById(BmText::kCanOpenName) : own;
    }
    case kBusProfibus:
      return textById(BmText::kProfibusName);
    case kBusInterbus: {
      std::string name = textById(BmText::kInterbusName);
      name += textById(t.interbusVariant != 0 ? BmText::kInterbusVariant1 : BmText::kInterbusVariant0);
      return name;
    }
    default:
      return fieldText(t.busName, kTextRoom);
  }
}

// The name is built as a string of its own before writeField clears the field it may have been
// read from.
void WriteOverviewBusName(BusTabelle& t) { writeField(t.busName, OverviewBusName(t)); }

std::array<std::string, 6> DescriptiveTexts(const BusTabelle& t) {
  std::array<std::string, 6> texts;
  texts[0] = fieldText(t.busName, kTextRoom);
  // Index 0 is the bus name, so table text i sits at i + 1; WriteDescriptiveTexts uses the same
  // shift.
  for (std::size_t i = 0; i < 5; ++i) texts[i + 1] = fieldText(t.texts[i], kTextRoom);
  return texts;
}

void WriteDescriptiveTexts(BusTabelle& t, const std::array<std::string, 6>& texts) {
  writeField(t.busName, texts[0]);
  for (std::size_t i = 0; i < 5; ++i) writeField(t.texts[i], texts[i + 1]);
}

// "A,B;" gives "A," and "B;". Text behind the last separator becomes an item without one, a
// closing separator adds no empty item, and an empty list gives no items.
std::vector<std::string> ObjectListItemsOf(const char* list) {
  const std::string text = fieldText(list, kListTextRoom);
  std::vector<std::string> items;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ',' && text[i] != ';') continue;
    items.push_back(text.substr(start, i + 1 - start));
    start = i + 1;
  }
  if (start < text.size()) items.push_back(text.substr(start));
  return items;
}

}  // namespace fieldbus
