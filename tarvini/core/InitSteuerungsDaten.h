#pragma once
// One controller of the project as the initialisation needs it, with its
// axis entries; the connection words share the shell's record.

#include <string>
#include <vector>

#include "project/model/ProjectRecords.h"

namespace tarvini {

// NC program name with its send flag, machine-data file name.
using InitAchsDaten = project::model::AchsDaten;

struct InitSteuerungsDaten {
  std::string steuerungstyp;
  std::string bestellnummer;
  std::string swVersion;
  std::string hauptvers;  // "leer" in the file: empty
  std::string datumskennung;
  std::string adresse;     // decimal station number
  std::string name;        // display name
  std::string ordnername;  // the controller folder inside the project folder
  std::string comPort;     // "1" to "128"
  project::model::Verbindung verbindung;
  std::string defDiagnose;
  std::string achsanzahl;             // decimal text, as stored
  std::vector<InitAchsDaten> achsen;  // axis count + 1 entries
};

}  // namespace tarvini
