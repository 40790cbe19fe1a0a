#pragma once
// One controller type of the catalogue.

#include <string>
#include <vector>

#include "project/model/ProjectRecords.h"

namespace project::model {

struct SteuerungsTyp {
  std::string name;
  int ncAchsanzahl = 0;
  std::string ncStem;
  std::string xNcStem;
  std::string ncHidden;
  std::string ncHiddenAktiv;
  int mdAchsanzahl = 0;
  std::string mdStem;
  std::string xMdStem;
  Verbindung verbindung;  // default connection of a new controller
  std::string defDiagnose;
  std::vector<std::string> firmwareVersionen;  // newest first
  std::vector<std::string> bestellnummern;
  std::vector<std::string> canBaudraten;
  int aktuelleCanBaudrate = 0;
  int steuerungskennungstyp = 0;
  int firmwaremenu = 0;
};

struct Sprache {
  std::string name;  // display name
  std::string code;  // resource prefix, "d_"
};

}  // namespace project::model
