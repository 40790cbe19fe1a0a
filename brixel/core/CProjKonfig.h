#pragma once
// The project data of the conversion program: the project file of tarvos32
// read in a reduced form (no synchronous-run group), the accessors the
// conversion needs, and the one write it makes, the two version keys of
// the converted controller.

#include <string>
#include <vector>

#include "project/model/ProjectRecords.h"

namespace brixel {

using project::model::AchsDaten;
using project::model::SteuerungsDaten;

class CProjKonfig {
 public:
  // The project file ("<folder>/<name>._pr").
  void SetProjectFile(const std::string& path) { x_file = path; }
  const std::string& GetProjectFile() const { return x_file; }
  // The project file's folder, ending in '/'.
  std::string GetProjectDir() const;

  // 0 or a ProjectResult code; the first controller becomes the current one.
  int Read();
  // "SW-VersionsNr." and "Hauptvers" of the current controller into its
  // section, nothing else; 0, kWriteFailed or kNoCurrent.
  int WriteVersion();

  const std::string& GetProjectName() const { return x_projectName; }
  const std::string& GetVersionNumber() const { return x_versionNumber; }
  const std::string& GetControllerCountText() const { return x_countText; }
  int GetControllerCount() const { return static_cast<int>(x_controllers.size()); }
  // False when n is no position of the list.
  bool SelectController(int n);
  int GetCurrentIndex() const { return x_current; }
  // The current controller's section of the project file ("Steuerung<n>").
  std::string GetCurrentSection() const;
  const SteuerungsDaten* Controller(int n) const;

  // Of the current controller (empty texts and 0 without one).
  std::string GetSteuerungstyp() const;
  std::string GetBestellnummer() const;
  std::string GetSWVersion() const;
  void SetSWVersion(const std::string& version);
  std::string GetHauptversion() const;
  void SetHauptversion(const std::string& version);
  std::string GetAdresse() const;
  std::string GetName() const;
  std::string GetOrdnername() const;
  std::string GetComPort() const;
  int GetAchsanzahl() const;
  int GetFirmwareMenu() const;
  // NC program name of axis entry i: -2 i out of range, -1 no name, else the mark.
  int GetAchse(int i, std::string& name) const;
  // Machine-data file name of axis entry i: 0, or -1 i out of range.
  int GetAchsText(int i, std::string& text) const;

 private:
  const SteuerungsDaten* current() const;
  SteuerungsDaten* current();

  std::string x_file;
  std::string x_projectName;
  std::string x_versionNumber;
  std::string x_countText;
  std::vector<SteuerungsDaten> x_controllers;
  int x_current = -1;
};

}  // namespace brixel
