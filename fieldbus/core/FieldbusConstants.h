#pragma once
// Numbers of the fieldbus mapping window: the view's link messages, the
// files of a controller folder, the definition file's sections, the result
// codes of the document and the language-library texts.

#include <cstddef>
#include <cstdint>

namespace fieldbus {

// Messages of the view; the link posts the first two with wParam = the
// acknowledgement message, the completions with wParam = result code and
// lParam = result value.
inline constexpr std::uint32_t WM_BM_LINK_CONNECT = 900;
inline constexpr std::uint32_t WM_BM_LINK_DISCONNECT = 901;
inline constexpr std::uint32_t WM_BM_TABLE_FETCHED = 902;
inline constexpr std::uint32_t WM_BM_TABLE_SENT = 903;

// Files of the controller folder.
inline constexpr const char* kTableFileName = "bustabelle.abs";
inline constexpr const char* kSettingsFileName = "bm.ini";
inline constexpr const char* kDefinitionFileStem = "KVX-Busmanager.def";  // after the language prefix
inline constexpr int kPlacementWindowNumber = 1;
inline constexpr const char* kPlacementName = "BM";
inline constexpr const char* kHelpKey = "bm";

// Bus sections of the definition file by bus and direction.
inline constexpr const char* kCanRx = "CANORX";
inline constexpr const char* kCanTx = "CANOTX";
inline constexpr const char* kProfiRx = "PROFRX";
inline constexpr const char* kProfiTx = "PROFTX";
inline constexpr const char* kInterRx = "INTERRX";
inline constexpr const char* kInterTx = "INTERTX";
// Default of a text key that is absent; the value that reads as missing.
inline constexpr const char* kProfileEmpty = "GetProfileLeer";
// Buffers of the definition file's values, in bytes with the zero.
inline constexpr std::size_t kNameBufferBytes = 30;
inline constexpr std::size_t kSectionTextBufferBytes = 80;
inline constexpr std::size_t kRangeBufferBytes = 125;
inline constexpr std::size_t kChoiceBufferBytes = 255;
// "Anzahl" of a choice list that is absent.
inline constexpr int kChoiceListAbsent = 255;
// An object's axis bound that means "no axis".
inline constexpr std::uint8_t kNoAxisBound = 0xFF;

// Directions of the block lists.
enum Direction : int { kReceive = 1, kTransmit = 2 };
// A block's mode in the table: received, transmitted, or sent on an event.
inline constexpr std::uint32_t kModeReceive = 1;
inline constexpr std::uint32_t kModeTransmit = 2;
inline constexpr std::uint32_t kModeEvent = 3;

// Results of CBMDoc::ListsFromTable and of the definition readers.
namespace DocResult {
inline constexpr int kOk = 0;
inline constexpr int kUndescribable = -10;  // a block's entries are not in the definition file
}  // namespace DocResult
namespace DefResult {
inline constexpr int kOk = 0;
inline constexpr int kFaulty = 1;    // refused or faulty file, section or key
inline constexpr int kNoObject = 4;  // an entry matches no object of the section
}  // namespace DefResult

// Answers of the choice dialog.
namespace Choice {
inline constexpr int kTakeController = 1;
inline constexpr int kSendDocument = 2;
inline constexpr int kCompare = 3;
// Our own: the dialog was closed without a button; nothing is taken or sent.
inline constexpr int kKeepDocument = 0;
}  // namespace Choice

// Language-library texts.
namespace BmText {
inline constexpr int kNoBlockInUse = 20001;
inline constexpr int kResetQuestion = 20009;
inline constexpr int kEncodingFailed = 20010;
inline constexpr int kCannotCreate = 20011;
inline constexpr int kNoTableFile = 20012;
inline constexpr int kUndescribable = 20014;
inline constexpr int kDamaged = 20052;
inline constexpr int kNoTable = 20053;
inline constexpr int kBadBusName = 20054;
inline constexpr int kBadHeaderLength = 20055;
inline constexpr int kNoMemory = 20056;
inline constexpr int kWindowTitle = 20075;
inline constexpr int kCanOpenName = 20076;
inline constexpr int kProfibusName = 20077;
inline constexpr int kInterbusName = 20078;
inline constexpr int kInterbusVariant0 = 20079;
inline constexpr int kInterbusVariant1 = 20080;
inline constexpr int kCanOpenResetQuestion = 20102;
inline constexpr int kDefinitionRefused = 20106;
inline constexpr int kSaveQuestion = 20117;
inline constexpr int kBusNameLabel = 20118;
inline constexpr int kText2Label = 20119;
inline constexpr int kText3Label = 20121;
inline constexpr int kText4Label = 20122;
inline constexpr int kText5Label = 20123;
inline constexpr int kText6Label = 20125;
inline constexpr int kReceiveHeading = 20127;
inline constexpr int kTransmitHeading = 20128;
inline constexpr int kAckFailed = 20129;
// The mapping dialogs.
inline constexpr int kNoPdoCountList = 20014;
inline constexpr int kRxNoPdoQuestion = 20015;
inline constexpr int kTxNoPdoQuestion = 20028;
inline constexpr int kOrderHint = 20047;
inline constexpr int kLastGroupFull = 20048;
inline constexpr int kStandardProtocolRefused = 20050;
inline constexpr int kGroupNotFull = 20051;  // %d: the group before
inline constexpr int kFieldPrefix = 20107;
inline constexpr int kNotANumber = 20108;
inline constexpr int kFieldCaption = 20109;
inline constexpr int kOutOfRange = 20110;
inline constexpr int kLowest = 20111;
inline constexpr int kHighest = 20112;
inline constexpr int kBlockTooLong = 20115;
inline constexpr int kNoObjects = 20116;
// Our own: a number outside the range of its field (%d to %d), and a
// fifth entry for a block of four.
inline constexpr int kRangeMessage = 20130;
inline constexpr int kBlockFull = 20131;
}  // namespace BmText

}  // namespace fieldbus
