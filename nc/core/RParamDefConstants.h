#pragma once
// The numbers of the R-parameter definition editor: the change-mask bits of
// its fields, the ranges of its entries, its texts and its results.

#include <cstdint>

namespace nc::rparam {

// One bit per field in the change mask; the kind shares the value's bit, as
// both change what the controller computes with.
namespace Bit {
inline constexpr int kSecondSwitch = 1;
inline constexpr int kShortText = 2;
inline constexpr int kGroup = 4;
inline constexpr int kMaximum = 8;
inline constexpr int kText = 16;
inline constexpr int kFirstSwitch = 32;
inline constexpr int kMinimum = 64;
inline constexpr int kValue = 128;  // also the kind
}  // namespace Bit

// Entry ranges.
inline constexpr long kRNumberMin = 0;
inline constexpr long kRNumberMax = 999;
inline constexpr long kPromptNumberMin = 0;
inline constexpr long kPromptNumberMax = 9999;
inline constexpr long kGroupMin = 0;
inline constexpr long kGroupMax = 99;
inline constexpr double kNumberMin = -2147483.648;
inline constexpr double kNumberMax = 2147483.647;
inline constexpr int kTextMaxChars = 40;       // what the text entry takes
inline constexpr int kShortTextMaxChars = 16;  // the sixteen characters for the controller
// Our own: a number text of the record holds at most 16 characters, so at most
// nine decimals are printed.
inline constexpr int kNumberTextMaxChars = 16;
inline constexpr int kMaxDecimals = 9;
// Our own: a product this close to a whole number counts as that number when
// a value is cut to its decimals (1.15 with two decimals stays 1.15).
inline constexpr double kCutTolerance = 1e-9;

// The marker between the name prefix and the range of the number range text.
inline constexpr const char* kRangeMarker = " @W";
// The name of a definition without a prefix, and of a kind change.
inline constexpr const char* kDefaultPrefix = "R";

namespace Text {
inline constexpr int kDeleteQuestion = 6003;
inline constexpr int kNotAdded = 6005;
inline constexpr int kNumberExists = 6006;  // %d: the number
inline constexpr int kApplyQuestion = 6008;
inline constexpr int kValueOutside = 6009;
inline constexpr int kMinAboveMax = 6010;
// Our own: entries that do not read or lie outside their range.
inline constexpr int kWholeNumberRange = 6004;  // %d, %d: smallest and largest
inline constexpr int kNumberRange = 6007;       // %s, %s: smallest and largest
inline constexpr int kNoNumberRange = 6013;     // the syntax definition gives no range
inline constexpr int kNumberTooLong = 6014;     // %s: the number as it would be stored
}  // namespace Text

// What applying the fields gave.
namespace ApplyResult {
inline constexpr int kApplied = 0;
inline constexpr int kBadEntry = 1;      // an entry does not read or is outside its range
inline constexpr int kMinAboveMax = 2;   // 6010, nothing stored
inline constexpr int kValueOutside = 3;  // 6009, nothing stored
inline constexpr int kTooLong = 4;       // a number does not fit its 16 characters
inline constexpr int kNothing = 5;       // no definition to apply to
}  // namespace ApplyResult

// What a new number gave.
namespace NewResult {
inline constexpr int kAdded = 0;
inline constexpr int kNoRange = 1;    // the range text has no " @W": nothing can be added
inline constexpr int kOutside = 2;    // outside the range: the entry goes back to 0
inline constexpr int kExists = 3;     // 6006
inline constexpr int kAddFailed = 4;  // 6005
}  // namespace NewResult

// What deleting gave.
namespace DeleteResult {
inline constexpr int kKept = 0;     // the question was cancelled
inline constexpr int kDeleted = 1;  // another definition is current
inline constexpr int kLast = 2;     // no definition left: the editor ends as with OK
}  // namespace DeleteResult

}  // namespace nc::rparam
