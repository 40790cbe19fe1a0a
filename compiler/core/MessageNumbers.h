#pragma once
// Numbers of the compiler's message texts in its language libraries.

#include <array>

namespace compiler::msg {

inline constexpr int kCodeCut = 101;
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
inline constexpr int kListVFull = 141;
inline constexpr int kListNFull = 142;
inline constexpr int kListEFull = 143;
inline constexpr int kListRFull = 144;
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
inline constexpr int kErrorWord = 211;
inline constexpr int kNoFileName = 216;
inline constexpr int kOutOfMemory = 228;
inline constexpr int kNotSupported = 229;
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
inline constexpr std::array kRaised{101, 104, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143,
                                    144, 145, 147, 148, 151, 156, 157, 165, 185, 187, 191, 192, 194, 195,
                                    199, 200, 201, 202, 203, 204, 205, 211, 216, 228, 229, 230, 231, 232,
                                    233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 254, 255,
                                    256, 264, 265, 266, 267, 272, 276, 294, 296, 297, 298, 299, 303};

}  // namespace compiler::msg
