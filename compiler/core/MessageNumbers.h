/*
 * Names the numbers under which the compiler's message texts are looked up. A number goes to
 * Messages::text, which asks its source for the text and shows "$<n>" when there is none. The
 * library source passes the number on unchanged, so a value changed here alone would bring up a
 * different text or none. The causes of file errors are not named one by one but added to a base
 * number. The array at the end repeats the numbers as a plain list.
 */
#pragma once
// Numbers of the compiler's message texts in its language libraries.

#include <array>

namespace compiler::msg {

inline constexpr int kCodeCut = 101;
inline constexpr int kModuleWord = 103;      // "module" before a module's name in listings
// OutputLayouts.cpp uses the same text before line numbers in the error lists, through its own
// constant kLineWord, so a new value has to be set in both places.
inline constexpr int kDefinitionLine = 104;  // "line" in builder errors
inline constexpr int kTooLarge = 132;
inline constexpr int kUnknownDirective = 133;
inline constexpr int kStringWithName = 134;
inline constexpr int kCommentTwice = 135;
inline constexpr int kCommentOpen = 136;
inline constexpr int kNoNameEnd = 137;
inline constexpr int kNameEndTwice = 138;
inline constexpr int kEmptyName = 139;
inline constexpr int kDefineTwice = 140;
// The full-list messages for the lists r, v, n and e, each of which holds at most kMaxListNames,
// 20 names. The numbers run v, n, e, r, so they cannot be computed from a base and a position in
// the order r, v, n, e.
inline constexpr int kListVFull = 141;
inline constexpr int kListNFull = 142;
inline constexpr int kListEFull = 143;
inline constexpr int kListRFull = 144;
// The messages for the strings i, m and t are not consecutive, as 146 has no constant, so each is
// to be used by name.
inline constexpr int kStringITwice = 145;
inline constexpr int kStringMTwice = 147;
inline constexpr int kStringTTwice = 148;
inline constexpr int kBadTable = 151;
inline constexpr int kDuplicateSubRule = 156;
inline constexpr int kBadDebugKind = 157;
inline constexpr int kUnknownNumber = 165;
inline constexpr int kNoSavedInput = 173;
inline constexpr int kExpectedOther = 185;
inline constexpr int kOutOfRange = 187;
inline constexpr int kLineTooHigh = 191;
inline constexpr int kOddDistance = 192;
inline constexpr int kUnknownSystemWord = 194;
inline constexpr int kOddHalfDistance = 195;
inline constexpr int kUndefinedLabel = 199;
inline constexpr int kDuplicateLabel = 200;
inline constexpr int kJumpTooFar = 201;
inline constexpr int kUnusedLabel = 202;
inline constexpr int kUnknownType = 203;
inline constexpr int kOutsideCode = 204;
inline constexpr int kListShrunk = 205;
inline constexpr int kNoModule = 207;
// Messages::errorWord puts this text in upper case, and it opens both the plain and the fatal
// form: a text "error" makes message 133 begin with "ERROR (133): ".
inline constexpr int kErrorWord = 211;
// Stands in for the file name when a file exception was made with an empty one.
inline constexpr int kNoFileName = 216;
// Also the message for a source buffer that defines would grow beyond kMaxSourceBytes, 16 MiB.
inline constexpr int kOutOfMemory = 228;
// The whole text of CAtlNotSupportedException, without the error word or the number in front.
inline constexpr int kNotSupported = 229;
// The cause is added to this: kDiskFull, 13, gives 243. The causes 0 to 14 fill 230 to 244 and
// kProgress follows directly at 245, so a fifteenth cause would collide with it.
inline constexpr int kFileCauseBase = 230;
inline constexpr int kBlockUnmatched = 254;
inline constexpr int kBlockOdd = 255;
inline constexpr int kBlockEndAlone = 256;
inline constexpr int kElseWithoutIf = 264;
inline constexpr int kEndifWithoutIf = 265;
inline constexpr int kIfOpen = 266;
inline constexpr int kNoOpenIf = 267;
inline constexpr int kBitListTooLong = 272;
inline constexpr int kDefineNoSeparator = 276;
inline constexpr int kNoReturn = 294;
inline constexpr int kLocalLabelTwice = 296;
inline constexpr int kDefineNoName = 297;
inline constexpr int kDefineBadNameEnd = 298;
inline constexpr int kDefineNoValue = 299;
inline constexpr int kLateDeclaration = 303;

// Every number the file layer, the syntax tables, the source text and the
// code generator can show; each language library must hold a text for it.
// Statement parser: rule defects (fatal) and source errors (raw).
inline constexpr int kGroupEndOutside = 159;
inline constexpr int kQuoteOpen = 160;
inline constexpr int kBadCodeCommand = 161;
inline constexpr int kUnknownSubRule = 162;
inline constexpr int kBadInputCommand = 163;
inline constexpr int kActionNoClose = 164;
// The limit is kMaxRuleDepth, 200 levels.
inline constexpr int kRuleTooDeep = 166;  // our own: sub-rules or groups nested beyond the limit
inline constexpr int kGroupMismatch = 167;
inline constexpr int kBadOptionCount = 168;
inline constexpr int kBadChoiceCount = 169;
inline constexpr int kValueOutOfRange = 171;
inline constexpr int kBadHexBytes = 172;
inline constexpr int kBadCut = 174;
inline constexpr int kBadReserve = 175;
inline constexpr int kBadMove = 176;
inline constexpr int kMoveMismatch = 177;
inline constexpr int kUnknownFieldType = 178;
inline constexpr int kBadField = 179;
inline constexpr int kTokenTextOpen = 180;
inline constexpr int kTokenTextLong = 181;
inline constexpr int kNoStatement = 182;
inline constexpr int kInputLeft = 183;
inline constexpr int kLineEnded = 184;
inline constexpr int kNoDigit = 186;
inline constexpr int kSignNotAllowed = 188;
inline constexpr int kWrongWidth = 189;
inline constexpr int kTokenEndMissing = 190;
inline constexpr int kStopped = 208;
inline constexpr int kProgress = 245;      // format, one integer: the line number
inline constexpr int kModuleParsed = 246;  // format, one integer: the line count
inline constexpr int kBadBlockBegin = 251;
inline constexpr int kBadBlockEnd = 252;
inline constexpr int kBlockTextOpen = 258;
inline constexpr int kBlockTextLong = 259;
inline constexpr int kBlockLineLeft = 260;
inline constexpr int kBlockNotEnded = 261;
inline constexpr int kContinuationLineLeft = 262;
inline constexpr int kNoNextLine = 263;
inline constexpr int kBadRegisterCommand = 268;
inline constexpr int kTypeNoClose = 271;
inline constexpr int kNoIdentifier = 302;

// R-parameters and switch tables.
inline constexpr int kRParamIndexTooHigh = 193;
inline constexpr int kRParamTypeConflict = 269;
inline constexpr int kRParamNotListed = 273;
inline constexpr int kRParamFileUnreadable = 274;
inline constexpr int kSwitchCodeShort = 278;  // fatal
inline constexpr int kSwitchDefinedTwice = 279;
inline constexpr int kSwitchUnknown = 280;
inline constexpr int kSwitchUsedTwice = 281;
inline constexpr int kCaseWithoutSwitch = 282;
inline constexpr int kBreakWithoutSwitch = 283;
inline constexpr int kSwitchOpen = 284;
inline constexpr int kTooManySwitches = 285;
inline constexpr int kEndWithoutSwitch = 286;
inline constexpr int kCaseOutOfRange = 287;
inline constexpr int kCaseTwice = 288;
inline constexpr int kNoDefault = 289;
inline constexpr int kSwitchLeftOpen = 290;
inline constexpr int kDefaultWithoutSwitch = 291;
inline constexpr int kDefaultTwice = 292;
inline constexpr int kNoCaseYet = 293;

// Every number the file layer, the syntax tables, the source text, the
// statement parser and the code generator can show; each language library
// must hold a text for it.
inline constexpr std::array kRaised{
    101, 103, 104, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 147, 148, 151,
    156, 157, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176,
    177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 199,
    200, 201, 202, 203, 204, 205, 207, 208, 211, 216, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237,
    238, 239, 240, 241, 242, 243, 244, 245, 246, 251, 252, 254, 255, 256, 258, 259, 260, 261, 262, 263,
    264, 265, 266, 267, 268, 269, 271, 272, 273, 274, 276, 278, 279, 280, 281, 282, 283, 284, 285, 286,
    287, 288, 289, 290, 291, 292, 293, 294, 296, 297, 298, 299, 302, 303};

}  // namespace compiler::msg
