/*
 * Keeps the document's bus table in two forms, the binary x_working and one pair of lists per
 * block, and carries data between them and the table file. Loading runs from file bytes to table
 * to lists, where ListsFromTable consults the definition file; TableFromLists goes back and
 * rebuilds the list texts. x_saved is the table as last loaded or saved, and IsTableModified
 * compares against it. There is one set of lists for the whole document, so reading another table
 * into them replaces their content.
 */
#include "fieldbus/core/CBMDoc.h"

#include <cstring>

#include "fieldbus/core/BusDefinition.h"
#include "platform/fs/Fs.h"
#include "records/CSRecordCodec.h"
#include "project/model/Messages.h"

namespace fieldbus {

using project::model::Message;
using project::model::showMessage;

namespace {

// SameTable looks no further than this into the text area behind the header.
constexpr std::size_t kComparedTextBytes = 6 * kBusTextChars;

BusBlock* blocksOf(BusTabelle& t, Direction d) { return d == kReceive ? t.rxBlocks : t.txBlocks; }
const BusBlock* blocksOf(const BusTabelle& t, Direction d) { return d == kReceive ? t.rxBlocks : t.txBlocks; }
char (*listsOf(BusTabelle& t, Direction d))[kBusListChars] { return d == kReceive ? t.rxLists : t.txLists; }
std::uint8_t inUseOf(const BusTabelle& t, Direction d) {
  return d == kReceive ? t.rxBlocksInUse : t.txBlocksInUse;
}

// The text of a load failure, and whether the window may still open.
struct LoadFailure {
  int text;
  int mayOpen;
};
// After a damaged file the window may still open, on the empty table that LoadBusTable leaves. An
// entry without a description, or a code not listed here, keeps it closed.
LoadFailure loadFailure(int code) {
  switch (code) {
    case SRecordFileResult::kDamaged:
      return {BmText::kDamaged, 1};
    case SRecordFileResult::kBadFirstDataByte:
      return {BmText::kBadBusName, 1};
    case SRecordFileResult::kBadHeaderLength:
      return {BmText::kBadHeaderLength, 1};
    case SRecordFileResult::kNoMemory:
      return {BmText::kNoMemory, 1};
    case DocResult::kUndescribable:
      return {BmText::kUndescribable, 0};
    default:
      return {BmText::kNoTableFile, 0};
  }
}

// The lists of one block from its first <entry count> entries.
void listsOfBlock(const BusBlock& b, BlockLists& lists) {
  lists.clear();
  // entryCount may come straight from a file or the controller, so the array size limits it too.
  for (std::size_t k = 0; k < b.entryCount && k < kBusEntries; ++k) {
    const BusEintrag& e = b.entries[k];
    lists.refs.push_back({e.objectNumber, e.objectValue, e.optionValue});
    // The table supplies length and axis alone; the other fields keep their defaults until
    // DescribeEntries has run.
    BusParamDesc d;
    d.length = e.length;
    d.axis = e.axis;
    lists.descs.push_back(std::move(d));
  }
}

void writeBlock(const BlockLists& lists, BusBlock& b, char* listText) {
  std::size_t n = 0;
  unsigned sum = 0;
  // The shorter list and the room in the block both limit what is written. Two entries of 2 and 4
  // bytes give entryCount 2 and dataLength 6.
  for (; n < lists.refs.size() && n < lists.descs.size() && n < kBusEntries; ++n) {
    BusEintrag& e = b.entries[n];
    e.objectNumber = static_cast<std::uint16_t>(lists.refs[n].objectNumber);
    e.objectValue = lists.refs[n].objectValue;
    e.optionValue = lists.refs[n].optionValue;
    e.axis = lists.descs[n].axis;
    e.length = lists.descs[n].length;
    sum += lists.descs[n].length;
  }
  b.entryCount = static_cast<std::uint8_t>(n);
  b.dataLength = static_cast<std::uint8_t>(sum);
  // The text is built from the entries actually written, so it cannot name one that the block does
  // not hold.
  BusParamDescList written(lists.descs.begin(), lists.descs.begin() + static_cast<std::ptrdiff_t>(n));
  const std::string text = BlockObjectList(written);
  // No terminator is copied. TableFromLists must have zeroed the text field first.
  std::memcpy(listText, text.data(), text.size());
}

}  // namespace

const char* DefinitionSection(std::uint8_t busType, Direction d) {
  const bool rx = d == kReceive;
  switch (busType) {
    case kBusCanOpen:
      return rx ? kCanRx : kCanTx;
    case kBusProfibus:
      return rx ? kProfiRx : kProfiTx;
    case kBusInterbus:
      return rx ? kInterRx : kInterTx;
    default:
      // A bus type without a section gives a null pointer, which callers have to test before using
      // the name.
      return nullptr;
  }
}

bool SameTable(const BusTabelle& a, const BusTabelle& b) {
  const BusImage x = ToControllerImage(a);
  const BusImage y = ToControllerImage(b);
  return std::memcmp(x.data(), y.data(), kBusHeaderBytes + kComparedTextBytes) == 0;
}

BusTabelle TableFromHostBytes(const std::uint8_t* header, const std::uint8_t* text) {
  BusImage image{};
  std::memcpy(image.data(), header, kBusHeaderBytes);
  std::memcpy(image.data() + kBusHeaderBytes, text, kBusTextBytes);
  // The swap works on header and text joined in one image, and must come before decoding.
  // TableToHostBytes takes the same steps in reverse, so the two have to be changed together.
  CSRecordCodec().SwapTableByteOrder(image.data());
  return FromControllerImage(image);
}

void TableToHostBytes(const BusTabelle& table, std::uint8_t* header, std::uint8_t* text) {
  BusImage image = ToControllerImage(table);
  CSRecordCodec().SwapTableByteOrder(image.data());
  std::memcpy(header, image.data(), kBusHeaderBytes);
  std::memcpy(text, image.data() + kBusHeaderBytes, kBusTextBytes);
}

CBMDoc::CBMDoc(std::string folder, std::string languagePrefix)
    : x_folder(std::move(folder)), x_language(std::move(languagePrefix)) {}

std::string CBMDoc::DefinitionPath() const {
  return platform::fs::join(x_folder, x_language + kDefinitionFileStem);
}
std::string CBMDoc::TablePath() const { return platform::fs::join(x_folder, kTableFileName); }
std::string CBMDoc::SettingsPath() const { return platform::fs::join(x_folder, kSettingsFileName); }

// The reference points into the document's own lists, so changes through it take effect at once.
// The index is not checked; the loops here stay below kBusBlocks.
BlockLists& CBMDoc::Lists(Direction d, std::size_t block) { return (d == kReceive ? x_rx : x_tx)[block]; }
const BlockLists& CBMDoc::Lists(Direction d, std::size_t block) const {
  return (d == kReceive ? x_rx : x_tx)[block];
}

bool CBMDoc::Open() {
  if (LoadBusTable() == 0) return false;
  // Renews the list texts from the lists just loaded. x_saved was set before this, so texts that
  // differ from those in the file can count as a modification.
  TableFromLists(kTransmit, x_working);
  TableFromLists(kReceive, x_working);
  return true;
}

int CBMDoc::LoadBusTable() {
  x_working.busType = 0;
  std::uint8_t header[kBusHeaderBytes] = {};
  std::uint8_t text[kBusTextBytes] = {};
  int code = CSRecordCodec().ReadBusTableFile(TablePath(), header, text);
  if (code == SRecordFileResult::kOk) {
    x_working = TableFromHostBytes(header, text);
    // An empty table is a valid file and needs no lists. For any other, a failed description turns
    // a good read into a load failure.
    if (!x_working.IsEmpty() && ListsFromTable(x_working) != DocResult::kOk) code = DocResult::kUndescribable;
  }
  if (code == SRecordFileResult::kOk) {
    x_saved = x_working;
    return 1;
  }
  // Drops a partly loaded table together with its lists, so a window that opens after a failure
  // starts empty. x_saved is not touched here.
  ClearTable(x_working);
  const LoadFailure failure = loadFailure(code);
  showMessage(Message().text(failure.text));
  return failure.mayOpen;
}

int CBMDoc::SaveBusTable() {
  if (x_working.IsEmpty()) {
    // An empty table is written in its default form, which lets the user save a cleared table
    // while leftover fields stay out of the file.
    x_working = BusTabelle{};
  } else if (x_working.rxBlocksInUse == 0 && x_working.txBlocksInUse == 0) {
    showMessage(Message().text(BmText::kNoBlockInUse));
    return SaveResult::kNothingToSave;
  }
  std::uint8_t header[kBusHeaderBytes] = {};
  std::uint8_t text[kBusTextBytes] = {};
  TableToHostBytes(x_working, header, text);
  const int code = CSRecordCodec().WriteBusTableFile(TablePath(), header, text);
  if (code == SRecordFileResult::kOk) {
    // Renewed on success alone, so after a failed save the table still compares against the older
    // state.
    x_saved = x_working;
    x_modified = false;
    return SaveResult::kSaved;
  }
  // Negative codes mean the file could not be created. Other failures go back to the caller
  // unchanged.
  if (code < 0) {
    showMessage(Message().text(BmText::kCannotCreate));
    return SaveResult::kCannotCreate;
  }
  showMessage(Message().text(BmText::kEncodingFailed));
  return code;
}

int CBMDoc::IsTableModified() {
  // Worked out afresh on each call, so an edit that was undone no longer counts. Changes made in
  // the lists show up once TableFromLists has put them into the working table.
  x_modified = !SameTable(x_working, x_saved);
  return x_modified ? 1 : 0;
}

int CBMDoc::ListsFromTable(const BusTabelle& table) {
  int result = DocResult::kOk;
  for (Direction d : {kReceive, kTransmit}) {
    const char* section = DefinitionSection(table.busType, d);
    std::vector<BusObjektDef> objects;
    const bool readable = section && ReadBusObjects(section, DefinitionPath(), objects) == DefResult::kOk;
    for (std::size_t i = 0; i < kBusBlocks; ++i) {
      BlockLists& lists = Lists(d, i);
      // Runs for unused blocks too, so no entries of a previously read table remain in the lists.
      listsOfBlock(blocksOf(table, d)[i], lists);
      if (!readable) {
        DescribeEntries(lists.refs, lists.descs, std::vector<BusObjektDef>{});
        // Without a readable section the result is a failure even when no block has entries. The
        // loops still go on, so the lists of both directions are filled in either case.
        result = DocResult::kUndescribable;
      } else if (DescribeEntries(lists.refs, lists.descs, objects) != DefResult::kOk) {
        result = DocResult::kUndescribable;
      }
    }
  }
  return result;
}

void CBMDoc::TableFromLists(Direction d, BusTabelle& table) const {
  auto* lists = listsOf(table, d);
  // Clears the old texts, because writeBlock copies just the new characters and a shorter text
  // would otherwise keep the tail of a longer one.
  std::memset(lists, 0, kBusBlocks * kBusListChars);
  BusBlock* blocks = blocksOf(table, d);
  // The number of blocks in use is read, not set: whoever adds or removes a block must update it
  // first, as ByteGroupModel::Write does. A list beyond that number is not written.
  const std::size_t inUse = std::min<std::size_t>(inUseOf(table, d), kBusBlocks);
  for (std::size_t i = 0; i < inUse; ++i) writeBlock(Lists(d, i), blocks[i], lists[i]);
  for (std::size_t i = inUse; i < kBusBlocks; ++i) blocks[i] = BusBlock{};
}

// Empties the document's lists whichever table is passed, so clearing a fetched table also
// discards the lists of the working one.
void CBMDoc::ClearTable(BusTabelle& table) {
  table = BusTabelle{};
  for (auto& lists : x_rx) lists.clear();
  for (auto& lists : x_tx) lists.clear();
}

void CBMDoc::SetBusType(std::uint8_t type, std::uint8_t variant) {
  x_working.headerLength = kBusHeaderLength;
  x_working.formatCode = kBusFormatCode;
  x_working.busType = type;
  // The variant has a meaning for Interbus alone and is zeroed for other types. Blocks and lists
  // stay as they are.
  x_working.interbusVariant = type == kBusInterbus ? variant : 0;
}

bool CBMDoc::ReadWindowPlacement(int number, const std::string& name,
                                 project::model::WindowPlacement& placement, int& firstLine) const {
  // Just the result 1 counts as found; any other value gives false.
  return project::model::ReadWindowPlacement(number, name, placement, firstLine, SettingsPath(),
                                             project::model::kNcPosWindows) == 1;
}

int CBMDoc::WriteWindowPlacement(int number, const std::string& name,
                                 const project::model::WindowPlacement& placement, int firstLine) const {
  // Hands back the result unconverted, unlike the reader. Both must name the same file and
  // section, or a stored placement would not be found again.
  return project::model::WriteWindowPlacement(number, name, placement, firstLine, SettingsPath(),
                                              project::model::kNcPosWindows);
}

}  // namespace fieldbus
