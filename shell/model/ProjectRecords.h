#pragma once
// The in-memory records of a project file: one controller (SteuerungsDaten)
// with its axis table (AchsDaten), its connection, and the project's
// synchronous-run block (GleichlaufDaten, kept byte for byte as the interface
// library receives it).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace shell::model {

// Connection of a controller: kind 1 serial, 2 CAN parallel-port adapter,
// 3 CAN USB adapter, 4 Profibus DP.
struct Verbindung {
  int kind = 0;
  std::string baud;          // 7
  std::string parity;        // 1: n, o, e
  std::string dataBits;      // 1
  std::string stopBits;      // 1
  std::string serialStem;    // 255
  std::string flow;          // 1: 0 off, 1 on
  std::string transferBaud;  // 9
  std::string busSetting;    // two tokens joined by a blank
  std::string busStem;       // 256
};

struct AchsDaten {
  std::string name;    // empty: the entry is not used
  int aktiv = 0;       // 1 active
  std::string mdText;  // machine-data file name
};

struct SteuerungsDaten {
  std::string steuerungstyp;
  std::string bestellnummer;
  std::string swVersion;
  std::string hauptvers;
  std::string datumskennung;
  std::string adresse;
  std::string name;        // 30
  std::string ordnername;  // "Name Inhaltsverzeichnis"
  std::string comPort;
  Verbindung verbindung;
  std::string defDiagnose;
  std::string achsanzahl;                 // text, as stored
  std::vector<AchsDaten> achsen;          // Achsanzahl + 1 entries once read
  std::vector<std::string> canBaudraten;  // empty: none
  int aktuelleCanBaudrate = 0;
  std::string ncHidden;
  std::string ncHiddenAktiv;
  int steuerungskennungstyp = 0;
  int firmwaremenu = 0;
};

// Clears a record: every text empty, every number 0, no tables.
void InitSteuerungsDaten(SteuerungsDaten& record);

inline constexpr std::size_t kGroupNameBytes = 32;

struct GleichlaufDaten {
  std::int32_t maxAnzahlAchsen;
  std::int32_t version;
  std::int32_t anzahlTeilnehmer;
  std::int32_t modus;
  std::int32_t masterAdresse;
  char master[kGroupNameBytes];
  char teilnehmer[4][kGroupNameBytes];
  std::int32_t anzahlAdresse;
  std::int32_t adressen[4];
  std::int32_t baudrate;
};
static_assert(sizeof(GleichlaufDaten) == 204, "the interface library reads 204 bytes");
static_assert(offsetof(GleichlaufDaten, teilnehmer) == 52);
static_assert(offsetof(GleichlaufDaten, anzahlAdresse) == 180);
static_assert(offsetof(GleichlaufDaten, adressen) == 184);
static_assert(offsetof(GleichlaufDaten, baudrate) == 200);

void ClearGleichlauf(GleichlaufDaten& block);
// Stores a name cut to maxChars (at most 31) and terminated.
void SetGroupName(char (&slot)[kGroupNameBytes], const std::string& name, std::size_t maxChars = 31);
std::string GroupName(const char (&slot)[kGroupNameBytes]);

}  // namespace shell::model
