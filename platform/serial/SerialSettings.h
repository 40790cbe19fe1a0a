#pragma once
// The line settings a serial port is opened with, as the link asks for them.

#include <cstdint>

namespace platform::serial {

enum class Parity { None = 0, Odd = 1, Even = 2 };
enum class StopBits { One = 0, OneAndHalf = 1, Two = 2 };

struct SerialSettings {
  std::uint32_t baudRate = 9600;
  std::uint8_t dataBits = 8;
  Parity parity = Parity::Even;
  StopBits stopBits = StopBits::One;
  bool dsrHandshake = false;       // DSR output flow with DTR handshake
  bool hardwareHandshake = false;  // RTS/CTS
  bool xonXoff = false;
  bool abortOnError = false;

  bool operator==(const SerialSettings&) const = default;
};

}  // namespace platform::serial
