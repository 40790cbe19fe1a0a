#pragma once
// The in-memory records of a project file: one controller (SteuerungsDaten)
// with its axis table (AchsDaten), its connection, and the project's
// synchronous-run block (records/GleichlaufDaten.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "records/GleichlaufDaten.h"

namespace project::model {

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

// The synchronous-run block is shared with the interface libraries.
using ::ClearGleichlauf;
using ::GleichlaufDaten;
using ::GroupName;
using ::kGroupNameBytes;
using ::SetGroupName;

}  // namespace project::model
