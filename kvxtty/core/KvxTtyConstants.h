#pragma once
// Numbers of the terminal's core: window messages, sizes, time-outs, the
// result codes of the S-record functions and of the transfers.

#include <cstddef>
#include <cstdint>

namespace kvxtty {

// The highest program slot a script command names.
inline constexpr int kHighestSlot = 8;

// Messages of the port to its receive and transmit windows.
inline constexpr std::uint32_t WM_SERIAL_DATA = 0x464;  // wParam error (lParam 0) or 0 with a ReceivedBytes*
inline constexpr std::uint32_t WM_SERIAL_SENT = 0x465;  // wParam write result, lParam -1

// Serial port.
inline constexpr std::size_t kReceiveBufferBytes = 4096;
inline constexpr int kConsecutiveErrorLimit = 10;  // the 11th error in a row ends the read thread
inline constexpr std::uint32_t kDefaultBaudRate = 9600;
inline constexpr std::size_t kPortNameChars = 9;
inline constexpr const char* kDefaultPortName = "COM1";
// Our own: how long a write waits for the line before it counts as failed.
inline constexpr int kWriteWaitMs = 5000;

// Settings file and its sections.
inline constexpr const char* kSettingsFileName = "kvxtty.ini";
inline constexpr const char* kComSection = "ComSettings";
inline constexpr const char* kLoaderSection = "[sendbin]";
// The report of a conversion: the image's name with this extension.
inline constexpr const char* kReportExtension = ".txt";

// Transfer engine.
inline constexpr std::uint32_t kIdleTimeoutMs = 20000;
inline constexpr std::uint32_t kMonitorQuietMs = 1000;
inline constexpr std::uint32_t kMonitorAnswerMs = 4000;
inline constexpr std::uint32_t kMonitorResyncMs = 200;
// Our own: how long the CR after the quiet line waits for an active
// monitor's prompt. A monitor echoes at once; a controller in its protocol
// stays silent, and the switch telegram follows after this time.
inline constexpr std::uint32_t kMonitorPromptMs = 200;
inline constexpr std::uint32_t kTelegramTimeoutMs = 1000;
inline constexpr std::uint32_t kPanelTimeoutMs = 1500;
inline constexpr int kSwitchRetries = 3;
inline constexpr int kMaxEnqPolls = 4;
inline constexpr std::size_t kQuietLineChars = 11;  // a reply this long means the line is busy
inline constexpr std::size_t kLongReplyChars = 300;
inline constexpr std::uintptr_t kFirstTimerId = 15;  // tried downwards to 1
inline constexpr std::size_t kBinaryBlockBytes = 0x10000;
inline constexpr std::size_t kBinaryPieceBytes = 1024;
inline constexpr std::uint32_t kFlashStart = 0x10000;
inline constexpr std::uint32_t kFlashPieceBytes = 0x10000;  // one "OK!" per erased piece
inline constexpr int kNulPairLastVersion = 503;  // up to this version the acknowledge pair is two NUL bytes
inline constexpr int kLoaderVersion = 417;       // monitor without binary loading
inline constexpr std::size_t kFetchProgressMax = 350;
inline constexpr std::size_t kProgressBytesPerStep = 2560;
inline constexpr std::size_t kProgressMinimumRange = 100;
// Our own: a fetched dump is kept whole up to this size (the largest dump
// of the address range as S-records fits with room to spare).
inline constexpr std::size_t kReplyMaxBytes = 16u << 20;
// The most data bytes one S-record may carry; more is refused.
inline constexpr std::size_t kRecordMaxDataBytes = 200;
// Our own: the largest image an S-record file may describe.
inline constexpr std::size_t kImageMaxBytes = 16u << 20;

inline constexpr const char* kEndRecord = "S804000000FB";
inline constexpr const char* kPrompt = "->";
inline constexpr const char* kEraseQuestion = "('W'/ESC) ? ";

// Control characters of the line protocol.
inline constexpr char kEnq = 0x05;
inline constexpr char kStx = 0x02;
inline constexpr char kEtx = 0x03;
inline constexpr char kAck = 0x06;
inline constexpr char kNak = 0x15;
inline constexpr char kStationBase = 0x40;

// Trace packets for an outside trace viewer.
inline constexpr std::uint32_t kTracePort = 0x01004864;
inline constexpr std::uint32_t kTraceBlockOverrun = 0x03004864;
// Our own: the receive and per-character traces of a transfer keep their
// last characters up to one receive buffer.
inline constexpr std::size_t kTraceMaxChars = kReceiveBufferBytes;

// Texts the engine names (language offset added by the receiver).
inline constexpr int kTextWaitForErase = 8004;

// Results of DecodeSRecord and the S-record file functions.
namespace SRecordResult {
inline constexpr int kOk = 0;
inline constexpr int kDataDigitMissing = -1;
inline constexpr int kDataDigitInvalid = -2;
inline constexpr int kTooMuchData = -16;
inline constexpr int kHeadDigitMissing = -17;  // count or address
inline constexpr int kHeadDigitInvalid = -18;
inline constexpr int kHeadDigitMissingAndInvalid = -19;
// Our own: a record type that is neither data, header, count nor end.
inline constexpr int kUnknownType = -32;
inline constexpr int kChecksumWrong = -64;
// FillImage: a record outside the image.
inline constexpr int kOutsideImage = -1;
}  // namespace SRecordResult

// FileChecksum and ConvertSRecordFile.
namespace FileResult {
inline constexpr int kOk = 0;
inline constexpr int kNoMemoryForFile = -1;
inline constexpr int kNotOpened = -2;
inline constexpr int kNoMemoryForImage = -3;   // also an image beyond kImageMaxBytes
inline constexpr int kChecksumNotFilled = -4;  // FileChecksum: image could not be filled
inline constexpr int kImageNotWritten = -4;    // ConvertSRecordFile
inline constexpr int kConvertNotFilled = -5;   // ConvertSRecordFile: image could not be filled
inline constexpr int kReportNotWritten = -6;
}  // namespace FileResult

// Codes of the transfers: posted as wParam of the completion message, or
// returned by a start routine that could not start.
namespace KomResult {
inline constexpr int kOk = 0;
inline constexpr int kNoSource = -1;     // file or record source missing; port closed (fetch start)
inline constexpr int kTimeout = -2;      // time-out, no timer or too many polls
inline constexpr int kWrongAnswer = -3;  // no prompt, missing end record, bad acknowledge, no further block
inline constexpr int kNoTimer = -4;
inline constexpr int kUnexpected = -5;  // unexpected reply
inline constexpr int kFlashNotErased = -6;
inline constexpr int kMonitorInactive = -7;
inline constexpr int kPortClosed = -8;
}  // namespace KomResult

// Terminal scripts: the step message, the completions the runner waits for,
// and its timers.
namespace ScriptMessage {
inline constexpr std::uint32_t kStep = 0x52C;            // wParam 0 go on, else an error number
inline constexpr std::uint32_t kMonitorCommand = 0x52D;  // command 7
inline constexpr std::uint32_t kFetch = 0x52E;           // command 8
inline constexpr std::uint32_t kEditorDone = 0x52F;      // the script editor's notification
inline constexpr std::uint32_t kTelegram = 0x531;        // commands 14 to 16
inline constexpr std::uint32_t kMonitorStart = 0x532;    // command 3
inline constexpr std::uint32_t kBinarySend = 0x533;      // command 4
inline constexpr std::uint32_t kSRecordSend = 0x534;     // commands 5 and 6
inline constexpr std::uint32_t kBaudSwitched = 0x535;    // command 17: "sb" done
inline constexpr std::uint32_t kBaudReopen = 0x536;      // command 17: open again
inline constexpr std::uint32_t kBaudCheck = 0x537;       // command 17: "vk" done
inline constexpr std::uint32_t kBaudBack = 0x538;        // command 17 off: "sb" done
inline constexpr std::uint32_t kBaudBackReopen = 0x539;  // command 17 off: open again
}  // namespace ScriptMessage

inline constexpr int kScriptSlots = 10;
inline constexpr int kScriptKeptSlot = 9;  // keeps its text across scripts
inline constexpr std::uintptr_t kScriptTimerId = 1;
// Our own: how long one pass of the step message runs steps that go on at
// once before it lets the thread's other messages in.
inline constexpr std::int64_t kScriptPassMs = 10;
inline constexpr std::uint32_t kRecordRequestTimeoutMs = 10000;
inline constexpr std::uint32_t kBaudSwitchTimeoutMs = 15000;
inline constexpr std::uint32_t kBaudSwitchEngineTimeoutMs = 200;
inline constexpr int kTelegramAttempts = 10;
inline constexpr int kBaudSwitchLowestVersion = 505;
inline constexpr std::uint32_t kBinaryTopAddress = 0x2CFFFF;
inline constexpr const char* kDocumentTitle = "Monitor screen1";
inline constexpr const char* kMonitorVersionLine = "KVX-Monitor, Version 5.";

// Script errors (the step message's error number).
namespace ScriptError {
inline constexpr int kSyntax = 1;          // bad line, or a failure that ends the script
inline constexpr int kRecordsTimeout = 2;  // requested S-records did not come
}  // namespace ScriptError

// Codes of a fetch delivery (command 8).
namespace FetchCode {
inline constexpr long kNotSRecords = 65528;
inline constexpr long kNoWindow = 65530;  // stored negated
inline constexpr long kNotCreated = 65535;
inline constexpr long kBadDestination = 65529;
}  // namespace FetchCode

}  // namespace kvxtty
