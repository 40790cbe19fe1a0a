#pragma once
// Numbers of the Profibus DP transport: its unit and capacities, the
// timings of its start-up and shut-down dialog and of the class-1 poll, the
// dialog's end codes, the data error classes and the texts it shows.

#include <cstdint>

#include "platform/text/Text.h"

namespace ctrllink {

// A data unit: two address bytes, the data length, 240 data bytes.
inline constexpr std::uint32_t kProfibusUnitBytes = 243;
inline constexpr std::uint32_t kProfibusUnitHeadBytes = 3;
inline constexpr std::uint32_t kProfibusUnitDataBytes = 240;
inline constexpr std::uint32_t kProfibusReceiveCapacity = 8192;
inline constexpr std::uint32_t kProfibusSendCapacity = 8192;
inline constexpr std::uint32_t kProfibusFirstRequestAttempts = 3;
// The bus-parameter section when the connection names none.
inline constexpr const char* kProfibusDefaultBaudText = "12 Mbit/s";
inline constexpr const char* kProfibusIniName = "profi.ini";

// Start-up: the step timer moves a waiting step on once; after that, a
// step without report for this long ends the start-up.
inline constexpr std::uint32_t kProfibusStepTimerMs = 5000;
// Shut-down: the pause after the watch thread stopped, and the fetching of
// the stop report.
inline constexpr std::uint32_t kProfibusSettleMs = 100;
inline constexpr std::uint32_t kProfibusStopPollMs = 10;
inline constexpr int kProfibusStopPolls = 100;
// Class 1: the data-transfer list is read this often while an answer is
// outstanding; the answer is given up after this many polls (5000 ms).
inline constexpr std::uint32_t kProfibusPollIntervalMs = 50;
inline constexpr int kProfibusPollLimit = 100;
// Error reports in a row after which receiving stops.
inline constexpr int kProfibusErrorLimit = 10;

// The dialog of the language library and its text control.
inline constexpr int kProfibusDialogId = 9009;
inline constexpr int kProfibusDialogTextId = 9008;

// Why the start-up or shut-down dialog ended; 0 success.
namespace ProfibusEnd {
inline constexpr int kOk = 0;
inline constexpr int kLibraryError = 2;   // a master function returned an error byte
inline constexpr int kNotStarted = 4;     // the master did not initialise or take the watch routine
inline constexpr int kIndication = 5;     // an error indication of the board
inline constexpr int kUnknownReport = 6;  // a report the sequence does not know
inline constexpr int kNoReport = 7;       // a step's report never came
inline constexpr int kRefused = 9;        // a negative report: the interface library's text for 113
}  // namespace ProfibusEnd

// Code of the interface library's text file for the master's refusals.
inline constexpr std::uint32_t kProfibusErrorTextCode = 113;
inline constexpr std::uint32_t kProfibusStartRefusedBase = 0x30000;
inline constexpr std::uint32_t kProfibusStopErrorBase = 0x40000;
inline constexpr std::uint32_t kProfibusNegativeAnswerBase = 0x3000;

// Classes of the error reports while the link is open.
namespace ProfibusDataError {
inline constexpr std::uint32_t kNegativeAnswer = 7;
inline constexpr std::uint32_t kIndication1 = 8;
inline constexpr std::uint32_t kIndication2 = 9;
inline constexpr std::uint32_t kStopError = 10;
// Our own: a class-1 answer that did not come within the poll limit.
inline constexpr std::uint32_t kAnswerTimedOut = 11;
}  // namespace ProfibusDataError

// Results of CProfibusWnd::Write besides 0.
inline constexpr int kProfibusWriteNotOpen = -1;
inline constexpr int kProfibusWriteFailed = -2;

namespace ProfibusText {
inline constexpr int kStartUp = 10017;
inline constexpr int kNotStarted = 10019;
inline constexpr int kNoReport = 10020;
inline constexpr int kFailed = 10047;  // heads every end message
inline constexpr int kShutDown = 10048;
inline constexpr int kBusParameters = 10049;
inline constexpr int kModeStop = 10050;
inline constexpr int kSlaveParameters = 10051;
inline constexpr int kModeClear = 10052;
inline constexpr int kModeOperate = 10053;
inline constexpr int kStartSlave = 10054;
inline constexpr int kStopError = 10055;
inline constexpr int kNoStopReport = 10056;
inline constexpr int kConnect = 10061;
inline constexpr int kDisconnect = 10062;

inline constexpr platform::text::TextUse kUsed[] = {
    {kStartUp, ""},       {kNotStarted, ""}, {kNoReport, ""},        {kFailed, ""},    {kShutDown, ""},
    {kBusParameters, ""}, {kModeStop, ""},   {kSlaveParameters, ""}, {kModeClear, ""}, {kModeOperate, ""},
    {kStartSlave, ""},    {kStopError, ""},  {kNoStopReport, ""},    {kConnect, ""},   {kDisconnect, ""},
};
}  // namespace ProfibusText

}  // namespace ctrllink
