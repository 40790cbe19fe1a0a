#pragma once
// Numbers of the CANopen interface library: its result codes, the states of
// its step functions, the SDO command bytes it sends and takes, the objects
// of the identification and the times and sizes of its requests.

#include <cstdint>

namespace iflib::vintor {

// Result codes (SetResult or build 1); texts in "d_vintor.txt"/"e_vintor.txt".
namespace VintorResult {
inline constexpr int kOk = 0;
inline constexpr int kSendFailed = 101;         // a frame was not sent
inline constexpr int kTimeout = 107;            // the node did not answer in time
inline constexpr int kOverflow = 108;           // receive overflow or transport error (bus lost)
inline constexpr int kIdleEvent = 109;          // the idle event reached a value write
inline constexpr int kBadEntryAddress = 110;    // "IIII SS scale" not readable
inline constexpr int kOtherObject = 111;        // the answer names another object
inline constexpr int kAnswerTooShort = 112;     // the answer's data length is below its content
inline constexpr int kSdoAbort = 113;           // the node aborted; value: the abort code
inline constexpr int kStringNotWritable = 115;  // an "ST" entry in a value write
inline constexpr int kValueTextTooLong = 125;   // the value text has more than 16 characters
inline constexpr int kIdentTooSmall = 128;      // the identification does not fit the result buffer
inline constexpr int kStringTooLong = 148;      // a text longer than the record's maximum
inline constexpr int kMalformedAnswer = 155;    // an answer that is no SDO answer to the request
inline constexpr int kNothingToRead = 156;      // empty record list (read)
inline constexpr int kNothingToWrite = 157;     // empty record list (write)
inline constexpr int kBadSizeCharacter = 158;   // `number` is not '1', '2' or '3'
inline constexpr int kValueOutOfRange = 159;    // the raw value does not fit, or the scale is 0
// Every failure code above, for the check that each has its text.
inline constexpr int kFailures[] = {
    kSendFailed,      kTimeout,       kOverflow,          kIdleEvent,        kBadEntryAddress, kOtherObject,
    kAnswerTooShort,  kSdoAbort,      kStringNotWritable, kValueTextTooLong, kIdentTooSmall,   kStringTooLong,
    kMalformedAnswer, kNothingToRead, kNothingToWrite,    kBadSizeCharacter, kValueOutOfRange};
}  // namespace VintorResult

// States of the step functions besides the events 0 to 3.
namespace SdoState {
inline constexpr int kSendValueRequest = 4;
inline constexpr int kValueAnswer = 5;
inline constexpr int kWriteAnswer = 6;
inline constexpr int kResetWait = 7;
inline constexpr int kSendIdentityUpload = 10;
inline constexpr int kSegmentedInitiateAnswer = 11;
inline constexpr int kSegmentAnswer = 12;
inline constexpr int kIdentityAnswer = 13;
}  // namespace SdoState

// CANopen identifiers and SDO command bytes.
inline constexpr std::uint32_t kSdoRequestBaseId = 0x600;  // + node: client to node
inline constexpr std::uint32_t kSdoAnswerBaseId = 0x580;   // + node: node to client
inline constexpr std::uint32_t kNmtId = 0;
inline constexpr std::uint8_t kNmtResetNode = 0x81;
inline constexpr std::uint8_t kUploadInitiate = 0x40;
inline constexpr std::uint8_t kSegmentRequest = 0x60;  // | kToggleBit for the odd segments
inline constexpr std::uint8_t kToggleBit = 0x10;
inline constexpr std::uint8_t kDownloadExpedited = 0x22;
inline constexpr std::uint8_t kDownloadAnswer = 0x60;
inline constexpr std::uint8_t kSegmentedInitiateAnswer = 0x41;
inline constexpr std::uint8_t kExpeditedAnswerMask = 0xF3;
inline constexpr std::uint8_t kExpeditedAnswer = 0x43;
inline constexpr std::uint8_t kAbort = 0x80;
inline constexpr std::uint8_t kLastSegmentBit = 0x01;

// Frames: the record handed to SendBytes is {identifier (4), length (1),
// data}; a received record is {identifier (4), length (1), data (8)}.
inline constexpr std::uint32_t kFrameRecordBytes = 13;
inline constexpr std::uint32_t kFrameHeadBytes = 5;
inline constexpr std::uint32_t kRequestLength = 4;  // data length of uploads and segment requests
inline constexpr std::uint32_t kAbortLength = 8;

// The objects of the identification and of the presence check.
inline constexpr std::uint32_t kIdentitySlots = 4;
inline constexpr std::uint16_t kSoftwareVersionIndex = 0x100A;
inline constexpr std::uint16_t kIdentityIndex = 0x1018;
inline constexpr std::uint8_t kProductCodeSubindex = 2;
inline constexpr std::uint8_t kSerialNumberSubindex = 4;
inline constexpr std::uint16_t kAddressIndex = 0x4200;
inline constexpr std::uint16_t kHardwareVersionIndex = 0x1009;
inline constexpr const char* kPresenceText = "LR-hS-2-2z";

// Sizes and times.
inline constexpr std::uint32_t kSegmentStoreBytes = 240;
inline constexpr std::uint32_t kMaxValueTextChars = 16;
inline constexpr std::uint32_t kRequestTimeoutMs = 10000;
inline constexpr std::uint32_t kResetTimeoutMs = 3000;
inline constexpr std::uint32_t kPresenceTimeoutMs = 100;

}  // namespace iflib::vintor
