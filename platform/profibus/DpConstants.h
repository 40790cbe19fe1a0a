#pragma once
// Numbers shared by the Profibus DP master library and its callers: the
// command blocks' and reports' codes, the master's operating modes, the
// library's own result bytes and the sizes of what it hands over.

#include <cstddef>
#include <cstdint>

namespace platform::profibus {

// Every command block and report is this long.
inline constexpr std::size_t kBlockBytes = 256;
// The data-transfer list: one bit per station (byte station / 8, bit station % 8).
inline constexpr std::size_t kTransferListBytes = 16;
inline constexpr std::size_t kDiagnosticBytes = 16;
// Input data of a class-1 slave's parameter answer.
inline constexpr std::size_t kParameterAnswerBytes = 8;
inline constexpr std::uint8_t kLastStation = 126;

// Byte 0 of a command block.
namespace DpCommand {
inline constexpr std::uint8_t kBusParameters = 0x24;
inline constexpr std::uint8_t kSlaveParameters = 0x25;
inline constexpr std::uint8_t kMode = 0x27;
inline constexpr std::uint8_t kService = 0x3D;  // start, stop and data: the sub-code in byte 12
}  // namespace DpCommand

// Byte 0 of a report.
namespace DpReport {
inline constexpr std::uint8_t kBusParameters = 0xE4;
inline constexpr std::uint8_t kSlaveParameters = 0xE5;
inline constexpr std::uint8_t kMode = 0xE7;
inline constexpr std::uint8_t kService = 0xFD;      // the sub-code in byte 12
inline constexpr std::uint8_t kStop = 0xBD;         // sub-code 0x58, the error byte in byte 14
inline constexpr std::uint8_t kIndication1 = 0xA8;  // error indications of the board
inline constexpr std::uint8_t kIndication2 = 0xAF;
}  // namespace DpReport

// Byte 12 of a service block or report.
namespace DpService {
inline constexpr std::uint8_t kStart = 0x57;
inline constexpr std::uint8_t kStop = 0x58;
inline constexpr std::uint8_t kRead = 0x5E;  // answer request; in a report: the slave's answer
inline constexpr std::uint8_t kData = 0x5F;  // data unit; in a report: its acknowledgement
inline constexpr std::uint8_t kStartRefused = 0xD7;
inline constexpr std::uint8_t kReadRefused = 0xDE;
inline constexpr std::uint8_t kDataRefused = 0xDF;
}  // namespace DpService

// Offsets inside blocks and reports.
namespace DpOffset {
inline constexpr std::size_t kCode = 0;
inline constexpr std::size_t kReportError = 2;  // of a report answering a command: 0 taken
inline constexpr std::size_t kStation = 3;      // slave address (slave parameters, start)
inline constexpr std::size_t kMode = 3;
inline constexpr std::size_t kBusRecord = 8;  // the bus-parameter record
inline constexpr std::size_t kS1Flag = 10;
inline constexpr std::size_t kSlaveType = 11;
inline constexpr std::size_t kSubCode = 12;
inline constexpr std::size_t kAddress = 13;  // two address bytes of a unit
inline constexpr std::size_t kServiceError = 14;
inline constexpr std::size_t kLength = 15;
inline constexpr std::size_t kData = 16;
inline constexpr std::size_t kSlaveLists = 24;  // parameter telegram, then the three lists
}  // namespace DpOffset

// Operating modes of the master.
namespace DpMode {
inline constexpr std::uint8_t kOffline = 0x00;
inline constexpr std::uint8_t kStop = 0x40;
inline constexpr std::uint8_t kClear = 0x80;
inline constexpr std::uint8_t kOperate = 0xC0;
}  // namespace DpMode

// The bus-parameter record's mark (record byte 1) and its highest baud code.
inline constexpr std::uint8_t kBusRecordMark = 0x42;
inline constexpr std::uint8_t kHighestBaudCode = 11;
inline constexpr std::size_t kBusRecordBytes = 65;  // block bytes 8 to 72
// Data bytes of a unit.
inline constexpr std::size_t kUnitDataBytes = 240;
// The answer request's length byte.
inline constexpr std::uint8_t kReadRequestLength = 0xF0;

// Result bytes of the library's functions besides 0.
namespace DpResult {
inline constexpr std::uint8_t kOk = 0;
inline constexpr std::uint8_t kNoReport = 0x01;        // GetReport: nothing waits
inline constexpr std::uint8_t kNotInitialised = 0x02;  // InitDll has not run
inline constexpr std::uint8_t kBadArgument = 0x03;     // a null pointer, a bad length or station
inline constexpr std::uint8_t kNotOperating = 0x04;    // output data outside mode 0xC0
inline constexpr std::uint8_t kWatching = 0x05;        // WatchMailbox twice
inline constexpr std::uint8_t kNoInputData = 0x06;     // ReadInputData before the slave answered
}  // namespace DpResult

// Error bytes of the master's negative reports (byte 2 or 14).
namespace DpRefusal {
inline constexpr std::uint8_t kOutOfOrder = 0x10;    // the command does not fit the master's state
inline constexpr std::uint8_t kBadRecord = 0x11;     // the bus-parameter record is not sound
inline constexpr std::uint8_t kBadLength = 0x12;     // lengths that do not match
inline constexpr std::uint8_t kUnknownSlave = 0x13;  // no slave at that address
inline constexpr std::uint8_t kBadMode = 0x14;       // a mode the master does not know
inline constexpr std::uint8_t kNoAnswer = 0x15;      // an answer request with no answer waiting
}  // namespace DpRefusal

}  // namespace platform::profibus
