#pragma once
// Numbers of the CAN layer: the results of the four driver calls, the
// status bits that CAN_Read reports, the hardware types of "can.ini" and
// the layer's bounds.

#include <cstddef>
#include <cstdint>

namespace platform::can {

// Results of CAN_Init, CAN_Read, CAN_Write and CAN_Close.
namespace CanResult {
inline constexpr int kOk = 0;
inline constexpr int kNoDriver = 2;           // the plugin is not installed
inline constexpr int kInitFailed = 96;        // the device could not be connected
inline constexpr int kMissingFunction = 97;   // a driver function is missing (kept for the transport's codes)
inline constexpr int kBadIni = 99;            // "can.ini" missing or invalid
inline constexpr int kReceiveEmpty = 0x20;    // CAN_Read: nothing received
inline constexpr int kNotInitialised = 0x80;  // a call before CAN_Init or after CAN_Close
}  // namespace CanResult

// Status bits of CAN_Read.
namespace CanStatus {
inline constexpr std::uint16_t kOverrun = 0x02;        // the controller lost frames
inline constexpr std::uint16_t kErrorWarning = 0x04;   // error counters above the warning level
inline constexpr std::uint16_t kErrorPassive = 0x08;   // the controller is error passive
inline constexpr std::uint16_t kBusOff = 0x10;         // bus off, or the connection to the bus is lost
inline constexpr std::uint16_t kQueueOverflow = 0x40;  // this layer's receive queue was full
}  // namespace CanStatus

// Message types of CanMsg.
inline constexpr std::uint8_t kMessageStandard = 0x00;
inline constexpr std::uint8_t kMessageStatus = 0x80;

// Hardware type codes of "can.ini" [STATION] HwTyp.
inline constexpr int kHwDongle = 2;
inline constexpr int kHwDongleEpp = 3;
inline constexpr int kHwDongleSja = 5;
inline constexpr int kHwDongleSjaEpp = 6;

inline constexpr std::size_t kMaxDataBytes = 8;
// Frames the receive queue holds between two reads of the transport.
inline constexpr std::size_t kReceiveQueueFrames = 4096;
// The longest wait of CAN_Read: the transport's poll interval.
inline constexpr int kMaxReadWaitMs = 50;
// How long CAN_Init waits for a device that connects in the background.
inline constexpr int kConnectWaitMs = 2000;
// How long the end of the process waits for the worker thread to park.
inline constexpr int kWorkerStopWaitMs = 2000;

}  // namespace platform::can
