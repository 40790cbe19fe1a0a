/*
 * Numbers the ways a request can end, so that one int can carry success, a failure or a question
 * to the user. Success is 0, failures lie between 101 and 175, and warnings start at 0x8000, well
 * clear of both. The arrays at the end repeat the failures and warnings so that code can loop over
 * them; they are kept by hand, so a new constant must be added there as well. isArchiveFailure
 * sorts out the NC codes that concern the archive.
 */
#pragma once
// Result codes of interface-library requests (SetResult, or returned by
// build 1). The host looks up their texts in the library's text file.

namespace iflib::ProtoResult {

inline constexpr int kOk = 0;
// A warning is nonzero although the request has been built, so a plain test against kOk would
// wrongly discard a request that the user may still accept.
inline constexpr int kWarnNcSend = 0x8000;  // built; ask the user before sending
inline constexpr int kWarnCurveSend = 0x8001;
inline constexpr int kWarnBusTableSend = 0x8002;
// Has the same value as kWarnNcSend but belongs to a different set of numbers: it is compared with
// the reason inside a NAK, not with a request result. The number alone cannot tell the two apart.
inline constexpr int kNakSuccessReason = 0x8000;  // NAK reason that means "refused nothing"

// Failure codes ascend from here without duplicates, and 106 is not assigned. The texts are looked
// up by number, so renumbering a constant would pair it with the wrong text.
inline constexpr int kSendFailed = 101;
inline constexpr int kUnexpectedAnswer = 102;
inline constexpr int kNakWithReason = 103;
// Must equal codec::kBlockCheckFailed, which checkBlockCheck returns. The two are defined
// separately and nothing at compile time compares them.
inline constexpr int kBlockCheck = 104;
inline constexpr int kOtherStation = 105;
// Not interchangeable with the event ProtoEvent::kTimerExpired, whose value 0 would read as kOk if
// it were reported as a result.
inline constexpr int kTimeout = 107;
// ProtoEvent has a kOverflow too, with the value 1, so the qualifier matters wherever both
// namespaces are in use.
inline constexpr int kOverflow = 108;
// isArchiveFailure returns false for this code, so it counts against the program and not its
// archive.
inline constexpr int kNcFileError = 109;
inline constexpr int kStatusTooSmall = 110;
inline constexpr int kEmptyFlagList = 111;
// The same condition has its own number for each kind of reply (112, 116, 121, 130, 144 and 172),
// so the text can say which one was affected. armourDecode never reports it: it masks bit 7 away,
// so the characters have to be examined separately.
inline constexpr int kFlagReplyNotArmoured = 112;
inline constexpr int kEmptyRecordList = 113;
inline constexpr int kBadValueSet = 114;
inline constexpr int kEmptyParameterList = 115;
inline constexpr int kParameterReplyNotArmoured = 116;
inline constexpr int kRecordingNoChannel = 117;
inline constexpr int kRecordingBadScaleKind = 118;
inline constexpr int kRecordingBadValueKind = 119;
inline constexpr int kRecordingBlockMismatch = 120;
inline constexpr int kRecordingReplyNotArmoured = 121;
inline constexpr int kBadNcKind = 122;
inline constexpr int kValuesBadKind = 123;
inline constexpr int kValuesOtherNumber = 124;
inline constexpr int kValueTextTooLong = 125;
inline constexpr int kBadDefinitionSet = 126;
inline constexpr int kDefinitionsBadKind = 127;
inline constexpr int kIdentTooSmall = 128;
inline constexpr int kNoCurveToSend = 129;
inline constexpr int kCurveReplyNotArmoured = 130;
inline constexpr int kCurveNumberOutside = 131;
inline constexpr int kTooManyCurves = 132;
inline constexpr int kPointCountMismatch = 133;
inline constexpr int kBadXTyp = 134;
inline constexpr int kBadYTyp = 135;
inline constexpr int kNcLineTooSmall = 136;
inline constexpr int kNoNcLine = 137;
inline constexpr int kFaultDialogMissing = 138;
inline constexpr int kProcessMaskMissing = 139;
inline constexpr int kProcessMaskNoEtx = 140;
inline constexpr int kNcLengthOutside = 141;
inline constexpr int kEmptyWriteList = 142;
inline constexpr int kBusTableTooLarge = 143;
inline constexpr int kBusTableNotArmoured = 144;
inline constexpr int kNotBusTableBlock = 145;
inline constexpr int kBaudRateUnsupported = 146;
inline constexpr int kBadBaudMode = 147;
inline constexpr int kStringTooLong = 148;
inline constexpr int kMonitorTooSmall = 149;
inline constexpr int kDefControllerTextTooLong = 150;
inline constexpr int kDefStringTooLong = 151;
inline constexpr int kDefMinTooLong = 152;
inline constexpr int kDefMaxTooLong = 153;
inline constexpr int kDefValueTooLong = 154;
inline constexpr int kDefCannotAdd = 155;
inline constexpr int kDefFileNotWritten = 156;
inline constexpr int kNcArchiveLengthOutside = 157;
inline constexpr int kNcArchiveError = 158;
inline constexpr int kNcBlockMismatch = 159;
inline constexpr int kNcReplyMalformed = 160;
// The length and status codes come in pairs, 161 and 162 for the program, 163 and 164 for the
// archive. Only the second pair satisfies isArchiveFailure.
inline constexpr int kNcProgramWrongLength = 161;
inline constexpr int kNcProgramStatus = 162;
inline constexpr int kNcArchiveWrongLength = 163;
inline constexpr int kNcArchiveStatus = 164;
inline constexpr int kBadDefinitionMode = 165;
inline constexpr int kNcFetchTooSmall = 166;
inline constexpr int kSyncAddressTooHigh = 167;
inline constexpr int kSyncMasterMissing = 168;
inline constexpr int kSyncOwnAddressMissing = 169;
inline constexpr int kSyncBadMode = 170;
// Separate from kBaudRateUnsupported (146); code that handles one does not catch the other.
inline constexpr int kSyncBadBaudRate = 171;
inline constexpr int kSyncReplyNotArmoured = 172;
inline constexpr int kNotSyncBlock = 173;
inline constexpr int kSyncBlockUnsupported = 174;
// Our own: a recording set-up or read-out naming more than four channels.
inline constexpr int kRecordingTooManyChannels = 175;

// A failure of an NC transfer that concerns the program's archive, not its code.
inline constexpr bool isArchiveFailure(int code) {
  // The codes are listed singly because they are not contiguous: a range test from 157 to 164
  // would also take in 159 to 162. So 158 gives true and 160 gives false, as do kOk and the
  // warnings. A new archive code has to be added here by hand.
  return code == kNcArchiveLengthOutside || code == kNcArchiveError || code == kNcArchiveWrongLength ||
         code == kNcArchiveStatus;
}

// Every failure code above, for the check that each has its text.
// clang-format off
inline constexpr int kFailures[] = {
    kSendFailed, kUnexpectedAnswer, kNakWithReason, kBlockCheck, kOtherStation, kTimeout, kOverflow,
    kNcFileError, kStatusTooSmall, kEmptyFlagList, kFlagReplyNotArmoured, kEmptyRecordList, kBadValueSet,
    kEmptyParameterList, kParameterReplyNotArmoured, kRecordingNoChannel, kRecordingBadScaleKind,
    kRecordingBadValueKind, kRecordingBlockMismatch, kRecordingReplyNotArmoured, kBadNcKind, kValuesBadKind,
    kValuesOtherNumber, kValueTextTooLong, kBadDefinitionSet, kDefinitionsBadKind, kIdentTooSmall,
    kNoCurveToSend, kCurveReplyNotArmoured, kCurveNumberOutside, kTooManyCurves, kPointCountMismatch,
    kBadXTyp, kBadYTyp, kNcLineTooSmall, kNoNcLine, kFaultDialogMissing, kProcessMaskMissing,
    kProcessMaskNoEtx, kNcLengthOutside, kEmptyWriteList, kBusTableTooLarge, kBusTableNotArmoured,
    kNotBusTableBlock, kBaudRateUnsupported, kBadBaudMode, kStringTooLong, kMonitorTooSmall,
    kDefControllerTextTooLong, kDefStringTooLong, kDefMinTooLong, kDefMaxTooLong, kDefValueTooLong,
    kDefCannotAdd, kDefFileNotWritten, kNcArchiveLengthOutside, kNcArchiveError, kNcBlockMismatch,
    kNcReplyMalformed, kNcProgramWrongLength, kNcProgramStatus, kNcArchiveWrongLength, kNcArchiveStatus,
    kBadDefinitionMode, kNcFetchTooSmall, kSyncAddressTooHigh, kSyncMasterMissing, kSyncOwnAddressMissing,
    kSyncBadMode, kSyncBadBaudRate, kSyncReplyNotArmoured, kNotSyncBlock, kSyncBlockUnsupported,
    kRecordingTooManyChannels};
// clang-format on
// The warnings the user may accept.
inline constexpr int kWarnings[] = {kWarnNcSend, kWarnCurveSend, kWarnBusTableSend};

}  // namespace iflib::ProtoResult
