#pragma once
// Numbers of the controller link: window messages, result codes, capacities,
// timer intervals and the language-library texts it shows.

#include <cstddef>
#include <cstdint>

#include "platform/text/Text.h"

namespace ctrllink {

// The default of a settings read that tells a missing key from an empty one.
inline constexpr const char* kMissingSetting = "leer";

// Messages of the link window and its listeners.
inline constexpr std::uint32_t WM_LINK_CONNECT_ACK = 0x402;
inline constexpr std::uint32_t WM_LINK_DISCONNECT_ACK = 0x403;
inline constexpr std::uint32_t WM_LINK_NOTIFY_DONE = 0x404;
inline constexpr std::uint32_t WM_LINK_RUN_STEP = 0x405;
// Our own: start the next request after one that ended within its own start,
// so that a request failing at once cannot recurse through the queue.
inline constexpr std::uint32_t WM_LINK_START_NEXT = 0x406;
// Our own: show that a completion message could not be posted, outside the
// queue engine, so that no nested message loop runs inside it.
inline constexpr std::uint32_t WM_LINK_POST_FAILED = 0x407;
// Our own: the transport's device went away (an adapter pulled); say so once
// and disconnect, outside the receive handling.
inline constexpr std::uint32_t WM_LINK_LINE_LOST = 0x408;
inline constexpr std::uint32_t WM_SERIAL_DATA = 0x464;
inline constexpr std::uint32_t WM_SERIAL_WRITTEN = 0x465;
inline constexpr std::uint32_t WM_CAN_DATA = 0x470;
inline constexpr std::uint32_t WM_CAN_WRITTEN = 0x471;
inline constexpr std::uint32_t WM_PROFIBUS_DATA = 0x472;
inline constexpr std::uint32_t WM_PROFIBUS_WRITTEN = 0x473;

// Result codes of the link (besides the interface library's and the
// transports' own).
namespace LinkResult {
inline constexpr int kOk = 0;
inline constexpr int kNoWindow = 3;
inline constexpr int kNoTimer = 4;
inline constexpr int kNoLibrary = 5;
inline constexpr int kNoExport = 6;
inline constexpr int kWarningDeclined = 7;
inline constexpr int kBusSendScriptMissing = 8;
inline constexpr int kTerminalMissing = 9;
inline constexpr int kTerminalNotStarted = 10;
inline constexpr int kTerminalSilent = 11;
inline constexpr int kBusFetchScriptMissing = 12;
inline constexpr int kTerminalNoResult = 13;
inline constexpr int kTerminalRecordsBad = 14;
inline constexpr int kBadConnectionType = 17;
// Our own: a listener refused the connection; the link is closed again.
inline constexpr int kListenerRefused = 18;
// Our own: the user cancelled the connect while waiting for the listeners.
inline constexpr int kCancelled = 19;
// Every failure code above, for the check that each has its text.
inline constexpr int kFailures[] = {kNoWindow,          kNoTimer,
                                    kNoLibrary,         kNoExport,
                                    kWarningDeclined,   kBusSendScriptMissing,
                                    kTerminalMissing,   kTerminalNotStarted,
                                    kTerminalSilent,    kBusFetchScriptMissing,
                                    kTerminalNoResult,  kTerminalRecordsBad,
                                    kBadConnectionType, kListenerRefused,
                                    kCancelled};
}  // namespace LinkResult

// Connection types of LinkConnection.
namespace LinkType {
inline constexpr std::uint32_t kSerial = 1;
inline constexpr std::uint32_t kCanParallel = 2;
inline constexpr std::uint32_t kCanUsb = 3;
inline constexpr std::uint32_t kProfibus = 4;
}  // namespace LinkType

inline constexpr std::uint32_t kIdleIntervalMs = 100;
inline constexpr std::uint32_t kTimerProbeIntervalMs = 10000;
inline constexpr std::uint32_t kFirstTimerId = 1;
inline constexpr std::uint32_t kLastTimerId = 32;

// Serial transport.
inline constexpr std::uint32_t kSerialReceiveCapacity = 20480;
inline constexpr std::uint32_t kSerialSendCapacity = 16384;
inline constexpr std::uint32_t kSerialFirstRequestAttempts = 3;

// CAN transport: 13-byte frame records {identifier (4, host order), length,
// 8 data bytes}; the receive thread reads every poll interval at the most.
inline constexpr std::uint32_t kCanReceiveCapacity = 8192;
inline constexpr std::uint32_t kCanSendCapacity = 8192;
inline constexpr std::uint32_t kCanRecordBytes = 13;
inline constexpr std::uint32_t kCanFirstRequestAttempts = 1;
inline constexpr int kCanPollIntervalMs = 50;
// Consecutive error reports the receive thread takes before it stops.
inline constexpr int kCanErrorLimit = 10;
// Results of CKvxCan::Write.
inline constexpr int kCanWriteNotOpen = -1;
inline constexpr int kCanWriteBadFrame = -2;
// Answers of a CANopen node come from this identifier plus the node.
inline constexpr std::uint32_t kCanAnswerBaseId = 0x580;

// Texts of the language library.
namespace LinkText {
inline constexpr int kStatusTitle = 10000;
inline constexpr int kStatusUnknown = 10001;
inline constexpr int kStatusError = 10002;
inline constexpr int kSerialConnect = 10006;
inline constexpr int kSerialDisconnect = 10007;
inline constexpr int kUnknownCode = 10008;
inline constexpr int kPostFailed = 10009;
inline constexpr int kNoStatusBits = 10010;
inline constexpr int kUnknownRecording = 10011;
inline constexpr int kUnknownWarning = 10012;
inline constexpr int kWarningQuestionHead = 10013;
inline constexpr int kWarningQuestionTail = 10014;
inline constexpr int kBusSendThroughTerminal = 10015;   // question before a send by the terminal program
inline constexpr int kBusFetchThroughTerminal = 10016;  // question before a fetch by the terminal program
inline constexpr int kNoStatusExport = 10060;
inline constexpr int kCanConnect = 10063;
inline constexpr int kCanDisconnect = 10064;
inline constexpr int kCanErrorWarning = 10065;
inline constexpr int kCanErrorPassive = 10066;
inline constexpr int kCanBusOff = 10067;
inline constexpr int kCanOverrun = 10068;
// Our own: a serial port that does not open, or whose device went away, in
// words. kPortOpenFailed takes the COM name and the device path.
inline constexpr int kPortOpenFailed = 10070;
inline constexpr int kPortNoDevice = 10071;
inline constexpr int kPortNoPermission = 10072;  // the group that owns the device
inline constexpr int kPortBusy = 10073;
inline constexpr int kPortNotSerial = 10074;
inline constexpr int kPortSystemError = 10075;  // the system error number
inline constexpr int kPortDevicesPresent = 10076;
inline constexpr int kPortNoDevicesPresent = 10077;
inline constexpr int kPortMapping = 10078;  // the main INI's path
inline constexpr int kPortLost = 10079;     // COM name, device path, system error number

// Every text above that the link shows, with the arguments it fills in.
inline constexpr platform::text::TextUse kUsed[] = {
    {kStatusTitle, ""},
    {kStatusUnknown, ""},
    {kStatusError, ""},
    {kSerialConnect, ""},
    {kSerialDisconnect, ""},
    {kUnknownCode, ""},
    {kPostFailed, ""},
    {kNoStatusBits, ""},
    {kUnknownRecording, ""},
    {kUnknownWarning, ""},
    {kWarningQuestionHead, ""},
    {kWarningQuestionTail, ""},
    {kBusSendThroughTerminal, ""},
    {kBusFetchThroughTerminal, ""},
    {kNoStatusExport, ""},
    {kCanConnect, ""},
    {kCanDisconnect, ""},
    {kCanErrorWarning, ""},
    {kCanErrorPassive, ""},
    {kCanBusOff, ""},
    {kCanOverrun, ""},
    {kPortOpenFailed, "ss"},
    {kPortNoDevice, ""},
    {kPortNoPermission, "s"},
    {kPortBusy, ""},
    {kPortNotSerial, ""},
    {kPortSystemError, "d"},
    {kPortDevicesPresent, ""},
    {kPortNoDevicesPresent, ""},
    {kPortMapping, "s"},
    {kPortLost, "ssd"},
};
}  // namespace LinkText

// Interface-library text file.
inline constexpr const char* kTextFileSentinel = "GetProfileLeer";
inline constexpr std::size_t kTextValueBytes = 512;

// Help key of the link's own windows (progress dialog, status window and its
// detail list).
inline constexpr const char* kLinkHelpKey = "pj";

// Listener base message of the status window; its status request completes
// with WM_LINK_CONNECT_ACK's number.
inline constexpr std::uint32_t kStatusListenerBase = 0x403;
inline constexpr std::uint32_t kStatusCompletion = 0x402;
inline constexpr std::uint32_t kStatusBufferBytes = 41;

// Hand-over of the serial port to the terminal program for a bus-table
// transfer by script.
inline constexpr const char* kTerminalProgram = "kvxtty.exe";
inline constexpr const char* kBusSendScript = "BustabelleSenden.script";
inline constexpr const char* kBusFetchScript = "BustabelleHolen.script";
inline constexpr std::uint32_t kTerminalTimeoutMs = 30000;
inline constexpr int kTerminalReopenAttempts = 10;
inline constexpr std::uint32_t kTerminalReopenIntervalMs = 300;
// How long a terminal program that has answered may take to end by itself
// before it is ended by force.
inline constexpr int kTerminalEndGraceMs = 3000;
// Packets of the terminal program: the low 24 bits mark them, the rest says
// what they carry.
inline constexpr std::uint32_t kTerminalPacketMask = 0xFFFFFF;
inline constexpr std::uint32_t kTerminalPacketMark = 0x804864;
inline constexpr std::uint32_t kTerminalResultPacket = 0x03804864;
inline constexpr std::uint32_t kTerminalRecordsPacket = 0x01804864;
// States of the terminal step besides the request events.
namespace TerminalState {
inline constexpr int kAwaitRecords = 4;  // fetch: waiting for the S-records
inline constexpr int kAwaitResult = 5;   // waiting for the result text
inline constexpr int kReopening = 6;     // Our own: the port did not open again yet
}  // namespace TerminalState

// Results of a fieldbus transport's Open besides 0.
namespace TransportOpen {
inline constexpr int kAlreadyOpen = 1;
inline constexpr int kStartUpFailed = 96;    // the master did not come up
inline constexpr int kMissingFunction = 97;  // the master library lacks a function
inline constexpr int kNoLibrary = 98;        // the master library could not be loaded
inline constexpr int kBadIni = 99;           // its settings file is missing or invalid
inline constexpr int kFailures[] = {kStartUpFailed, kMissingFunction, kNoLibrary, kBadIni};
}  // namespace TransportOpen

}  // namespace ctrllink
