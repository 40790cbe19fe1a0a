#pragma once
// Numbers of the parameter mask documents (machine data and R-parameters):
// window messages, list windows, result codes and the language-library texts
// they show. Message numbers keep the values the link and the mask controls
// exchange.

#include <cstdint>

#include "platform/text/Text.h"

namespace masks {

// Window messages of the communication window and the mask controls.
namespace MdMsg {
inline constexpr std::uint32_t kReadDone = 0x6BC;        // one panel (or a single value) read
inline constexpr std::uint32_t kWriteDone = 0x6BD;       // one panel (or a single value) sent
inline constexpr std::uint32_t kResetDone = 0x6BE;       // software reset done
inline constexpr std::uint32_t kLinkConnect = 0x6BF;     // listener base message
inline constexpr std::uint32_t kLinkDisconnect = 0x6C0;  // base + 1
inline constexpr std::uint32_t kProgressClose = 0x6C4;   // ends a progress dialog
}  // namespace MdMsg

// List windows the document builds itself; never recorded as active.
inline constexpr int kCompareListWindow = 1000;
inline constexpr int kAxisCompareWindow = 1001;
inline constexpr int kFirstListWindow = 1000;
inline constexpr int kMainWindow = 1;

// Load results of a document.
namespace LoadResult {
inline constexpr int kOk = 0;
inline constexpr int kTables = 1;  // a definition table failed or a used parameter lacks one
inline constexpr int kNoConfiguration = 2;
inline constexpr int kBinaryFile = 3;      // sub-code 42 missing, else the reader's result
inline constexpr int kCompile = 4;         // sub-code: the compiler's error
inline constexpr int kLayout = 5;          // only in the message: the layout file is bad
inline constexpr int kTexts = 6;           // text file in neither language
inline constexpr int kBinaryMissing = 42;  // sub-code of kBinaryFile
}  // namespace LoadResult

// Results of the configuration list and selection.
namespace KonfigResult {
inline constexpr int kNoList = -1;
inline constexpr int kListError = -2;
inline constexpr int kListRead = 0;
}  // namespace KonfigResult

// Results of the value setters and the entry check (besides MaskResult's 39, 100, 101).
namespace ValueResult {
inline constexpr int kOk = 0;
inline constexpr int kTypeMismatch = 39;
inline constexpr int kDisplayOnly = 43;     // the parameter cannot be set
inline constexpr int kNotDisplayOnly = 44;  // SetDisplayValueFromText on a settable one
inline constexpr int kOutOfRange = 100;     // also: the value text does not fit the value field
inline constexpr int kNoDefinition = 101;
inline constexpr int kNotParsed = 102;  // an entered text that is no number of the field's kind
inline constexpr int kSaveFailed = 29;  // SaveTables
inline constexpr int kPanelTablesFailed = -4;
// Our own: group walk results of GetNumbersInGroupOrder.
inline constexpr int kGroupMissing = -1;
inline constexpr int kBadPanel = -3;
}  // namespace ValueResult

// Answers of the comparison dialog.
namespace CompareAnswer {
inline constexpr int kTakeController = 1;  // button 1006
inline constexpr int kSendDocument = 2;    // OK
inline constexpr int kLeave = 3;           // Cancel
inline constexpr int kShowList = 4;        // button 1017: leave, then the list in mode 3
}  // namespace CompareAnswer

// Our own: the value text of a number parameter holds at most 16 characters.
inline constexpr std::size_t kValueTextChars = 16;
inline constexpr int kLinesPerPage = 54;
inline constexpr std::size_t kShownValueChars = 64;
inline constexpr std::size_t kComboTextChars = 20;
// Sets the interface library accepts for values: 0 to 2.
inline constexpr int kMaxValueSet = 2;
inline constexpr const char* kLayoutGeneral = "Allgemein";
inline constexpr const char* kLastConfigKey = "Konfig";
inline constexpr int kCodeChars = 8;

// Column positions of the list windows (logical units).
inline constexpr int kCompareColumnsAll[] = {250, 360, 470, 580, 645, 715};
inline constexpr int kCompareColumnsTwo[] = {250, 360, 470, 535, 605};
inline constexpr int kAxisColumns[] = {250, 360, 470, 560};
inline constexpr int kListLineHeight = 20;

// Language-library texts of the documents.
namespace MdText {
inline constexpr int kPanel = 2000;  // followed by ": %d"
inline constexpr int kAxisN = 2001;  // "%d"
inline constexpr int kAxisCompareInfo = 2005;
inline constexpr int kMdListTitle = 2006;
inline constexpr int kNoDifference = 2007;  // "%s"
inline constexpr int kNoAxisDifference = 2008;
inline constexpr int kFileColumn = 2010;
inline constexpr int kDocumentColumn = 2011;
inline constexpr int kCheckFailed = 2012;  // "%s" description
inline constexpr int kErrorCaption = 2013;
inline constexpr int kMinimum = 2014;
inline constexpr int kMaximum = 2015;
inline constexpr int kValue = 2016;
inline constexpr int kNumber = 2017;
inline constexpr int kValueRefused = 2018;  // "%s" description
inline constexpr int kEntered = 2019;
inline constexpr int kCompareListCaption = 2020;  // "%s" document title
inline constexpr int kAxisListCaption = 2021;     // "%s" document title
inline constexpr int kPageText = 2026;
inline constexpr int kResetQuestion = 2027;
inline constexpr int kUnitColumn = 2028;
inline constexpr int kParameterColumn = 2029;
inline constexpr int kResetFailed = 2031;
inline constexpr int kSendFailed = 2033;
inline constexpr int kReadFailed = 2035;
inline constexpr int kSaveQuestion = 2037;
inline constexpr int kPanelTablesFailed = 2038;  // "%s" path
inline constexpr int kSaveFailed = 2040;         // "%s" path
inline constexpr int kLayoutBad = 2083;
inline constexpr int kNumberColumn = 2084;
inline constexpr int kPanelColumn = 2085;
inline constexpr int kReading = 2086;
inline constexpr int kReadingPanel = 2087;  // "%d"
inline constexpr int kSending = 2088;
inline constexpr int kSendingPanel = 2089;  // "%d"
inline constexpr int kSaveBeforeTaking = 2090;
inline constexpr int kMustBeLess = 2091;
inline constexpr int kMustBeGreater = 2092;
inline constexpr int kMustDiffer = 2093;
inline constexpr int kSingleSendFailed = 2095;
inline constexpr int kSingleSending = 2096;
inline constexpr int kSendUndefined = 2097;
inline constexpr int kConfigCaption = 2098;
inline constexpr int kCodeCaption = 2099;
inline constexpr int kWrongCode = 2100;
inline constexpr int kConfigUnusable = 2101;  // "%s" description
inline constexpr int kCodeLength = 2102;
inline constexpr int kConfigKeyMissing = 2103;  // "%s %s" key, section
inline constexpr int kConfigKeyWords = 2104;    // "%s %s" key, section
inline constexpr int kConfigCount = 2105;
inline constexpr int kConfigListName = 2106;
inline constexpr int kConfigVanished = 2107;  // "%s" base name
inline constexpr int kReadUndefined = 2110;
inline constexpr int kSingleReadFailed = 2111;
inline constexpr int kSingleReading = 2112;
inline constexpr int kRpTopWindowFailed = 2114;
inline constexpr int kRpTemplateFailed = 2115;
inline constexpr int kRpListTitle = 2116;
inline constexpr int kValuesRefused = 2117;
inline constexpr int kMdPrefix = 2118;
inline constexpr int kRpPrefix = 2119;
inline constexpr int kCompareCaption = 2120;  // "%s" document title
inline constexpr int kMdTitle = 2121;
inline constexpr int kRpTitle = 2122;
inline constexpr int kRpNcWindowsOffline = 2123;
inline constexpr int kReadAtConnect = 2124;
inline constexpr int kRpNcWindowsNotOnline = 2125;
inline constexpr int kNoParamType = 2126;
inline constexpr int kDisplayOnlyRefused = 2127;  // "%s" description
inline constexpr int kSingleValueRefused = 2128;
inline constexpr int kSingleValueRefused2 = 2129;
inline constexpr int kPanelRow = 2130;
inline constexpr int kNumberRow = 2131;
// Our own: a panel whose value set the controller cannot take ("%d" panel).
inline constexpr int kPanelSetTooHigh = 2132;
// Our own: the window or picture file could not be written at close ("%s" path).
inline constexpr int kWindowFileNotWritten = 2133;
// Our own: printing into a file failed ("%s" path); the cause follows in the
// words of the file errors, or as a system error number ("%d").
inline constexpr int kPrintFileFailed = 2134;
inline constexpr int kPrintSystemError = 2137;

inline constexpr platform::text::TextUse kUsed[] = {{kPanel, ""},
                                                    {kAxisN, "d"},
                                                    {kAxisCompareInfo, ""},
                                                    {kMdListTitle, ""},
                                                    {kNoDifference, "s"},
                                                    {kNoAxisDifference, ""},
                                                    {kFileColumn, ""},
                                                    {kDocumentColumn, ""},
                                                    {kCheckFailed, "s"},
                                                    {kErrorCaption, ""},
                                                    {kMinimum, ""},
                                                    {kMaximum, ""},
                                                    {kValue, ""},
                                                    {kNumber, ""},
                                                    {kValueRefused, "s"},
                                                    {kEntered, ""},
                                                    {kCompareListCaption, "s"},
                                                    {kAxisListCaption, "s"},
                                                    {kPageText, ""},
                                                    {kResetQuestion, ""},
                                                    {kUnitColumn, ""},
                                                    {kParameterColumn, ""},
                                                    {kResetFailed, ""},
                                                    {kSendFailed, ""},
                                                    {kReadFailed, ""},
                                                    {kSaveQuestion, ""},
                                                    {kPanelTablesFailed, "s"},
                                                    {kSaveFailed, "s"},
                                                    {kLayoutBad, ""},
                                                    {kNumberColumn, ""},
                                                    {kPanelColumn, ""},
                                                    {kReading, ""},
                                                    {kReadingPanel, "d"},
                                                    {kSending, ""},
                                                    {kSendingPanel, "d"},
                                                    {kSaveBeforeTaking, ""},
                                                    {kMustBeLess, ""},
                                                    {kMustBeGreater, ""},
                                                    {kMustDiffer, ""},
                                                    {kSingleSendFailed, ""},
                                                    {kSingleSending, ""},
                                                    {kSendUndefined, ""},
                                                    {kConfigCaption, ""},
                                                    {kCodeCaption, ""},
                                                    {kWrongCode, ""},
                                                    {kConfigUnusable, "s"},
                                                    {kCodeLength, ""},
                                                    {kConfigKeyMissing, "ss"},
                                                    {kConfigKeyWords, "ss"},
                                                    {kConfigCount, ""},
                                                    {kConfigListName, ""},
                                                    {kConfigVanished, "s"},
                                                    {kReadUndefined, ""},
                                                    {kSingleReadFailed, ""},
                                                    {kSingleReading, ""},
                                                    {kRpTopWindowFailed, ""},
                                                    {kRpTemplateFailed, ""},
                                                    {kRpListTitle, ""},
                                                    {kValuesRefused, ""},
                                                    {kMdPrefix, ""},
                                                    {kRpPrefix, ""},
                                                    {kCompareCaption, "s"},
                                                    {kMdTitle, ""},
                                                    {kRpTitle, ""},
                                                    {kRpNcWindowsOffline, ""},
                                                    {kReadAtConnect, ""},
                                                    {kRpNcWindowsNotOnline, ""},
                                                    {kNoParamType, ""},
                                                    {kDisplayOnlyRefused, "s"},
                                                    {kSingleValueRefused, ""},
                                                    {kSingleValueRefused2, ""},
                                                    {kPanelRow, ""},
                                                    {kNumberRow, ""},
                                                    {kPanelSetTooHigh, "d"},
                                                    {kWindowFileNotWritten, "s"},
                                                    {kPrintFileFailed, "s"},
                                                    {kPrintSystemError, "d"}};
}  // namespace MdText

}  // namespace masks
