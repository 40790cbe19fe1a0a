#pragma once
// The list of interfaces installed with the program, kept in the main INI
// ([DatenHolen] and [Schnittstelle<i>]), and the user's choice among them:
// interface, port number and the address range of a search. The data fetch
// reaches a controller that is not yet part of a project through it.
//
// [DatenHolen]: AnzahlSchnittstellen, AusgewaehlteSteuerung, NrSchnittstelle,
// MinAdresse, MaxAdresse. [Schnittstelle<i>]: Anzeige, NameSchnittstelle,
// MinNrSchnittstelle, MaxNrSchnittstelle, MinAdresse, MaxAdresse,
// DefaultAdresse, Einstellungen. "Einstellungen" is six blank-separated
// tokens for a serial interface (baud rate, parity, data bits, stop bits,
// library stem, handshake), or "PEAKPAR" / "PEAKUSB" / "IFAK", the two tokens
// of the bus setting and the library stem.

#include <cstdint>
#include <string>
#include <vector>

namespace ctrllink {

struct SchnittstellenEintrag {
  std::string display;
  std::string portKind;
  int minPort = 1;
  int maxPort = 1;
  int minAddress = 0;
  int maxAddress = 0;
  int defaultAddress = 0;
  std::uint32_t type = 0;                                       // LinkType
  std::string library;                                          // stem
  std::string baudRate, parity, dataBits, stopBits, handshake;  // serial only
  std::string busSetting;                                       // CAN and Profibus only
};

// What GetSelection hands to the data fetch.
struct ConnectionSelection {
  int interfaceNumber = 0;  // 1-based
  int port = 0;
  int firstAddress = 0;
  int lastAddress = 0;
  int defaultAddress = 0;
  std::uint32_t type = 0;
  std::string library, baudRate, parity, dataBits, stopBits, handshake, busSetting;
};

// Results of Store.
namespace ConnectionListResult {
inline constexpr int kStored = 0;
inline constexpr int kBadAddresses = 18031;  // an address field empty, not a number or out of range
inline constexpr int kNotWritten = 18032;    // the main INI cannot be written
}  // namespace ConnectionListResult

class ConnectionList {
 public:
  explicit ConnectionList(std::string mainIni) : mainIni_(std::move(mainIni)) {}

  // Reads the list anew: true when it is complete and consistent. An
  // invalid list holds no interfaces.
  bool Read();
  bool IsValid() const { return valid_; }
  // False (results untouched) while the list is invalid.
  bool GetSelection(ConnectionSelection& out) const;

  const std::vector<SchnittstellenEintrag>& Interfaces() const { return interfaces_; }
  int ChosenInterface() const { return chosen_; }
  // The dialog's interface list moved; 1-based, ignored outside the list.
  void SetChosenInterface(int number);
  const SchnittstellenEintrag* Chosen() const;
  int Port() const { return port_; }
  int FirstAddress() const { return firstAddress_; }
  int LastAddress() const { return lastAddress_; }

  // OK of the dialog: checks the two address texts against the chosen
  // interface, takes the port text for a serial interface, and writes the
  // choice to the main INI (the port number first).
  int Store(const std::string& firstAddress, const std::string& lastAddress, const std::string& portText);

 private:
  bool ReadInterface(int number, SchnittstellenEintrag& entry) const;
  bool ParseSettings(const std::string& value, SchnittstellenEintrag& entry) const;
  bool ReadNumber(const std::string& section, const char* key, int& value) const;
  bool ReadText(const std::string& section, const char* key, std::string& value) const;

  std::string mainIni_;
  bool valid_ = false;
  std::vector<SchnittstellenEintrag> interfaces_;
  int chosen_ = 1;
  int port_ = 1;
  int firstAddress_ = 0;
  int lastAddress_ = 0;
};

}  // namespace ctrllink
