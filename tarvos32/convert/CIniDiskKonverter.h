#pragma once
// Turns the content of an old initialisation disk of the 1X series into a new
// project: machine data of every axis into the new definition files (adapted
// from firmware 4_14 to 5_01), NC programs into the new syntax with their
// R-parameter files, the old curve file into the new one, the R-parameter
// windows rebuilt, and the report "convert1x.txt" that the user can read. One
// object runs one conversion; while it lives after the model was detected the
// application's conversion kind is the disk model.

#include <string>
#include <vector>

#include "tarvos32/convert/IniDiskHost.h"

namespace project::model {
class CProjKonfig;
}

namespace tarvos32::convert {

class CIniDiskKonverter {
 public:
  explicit CIniDiskKonverter(IniDiskHost& host);
  ~CIniDiskKonverter();
  CIniDiskKonverter(const CIniDiskKonverter&) = delete;
  CIniDiskKonverter& operator=(const CIniDiskKonverter&) = delete;

  // drive 0 converts the disk in a:, any other value the one in b:; without
  // a folder named for the drive the user chooses it. Runs the dialogs and
  // messages; an IniDiskResult code.
  int Convert(int drive);
  // Converts one old NC program into the new syntax; a NcProgramResult code.
  static int ConvertNcProgram(const std::string& source, const std::string& target);

  // The disk model of a data folder: 1, 2, or 0 without a machine-data file set.
  static int DetectModel(const std::string& dataFolder);
  // Where the last conversion wrote its report (empty when it wrote none).
  const std::string& ReportPath() const { return x_reportPath; }

 private:
  struct AxisFiles {
    std::string x, axis1, axis2;
  };
  int PrepareTempFolder();
  int ConvertMachineData(project::model::CProjKonfig& konfig);
  int CopyMachineData(const AxisFiles& disk, const AxisFiles& temp);
  int MergeMachineData(const AxisFiles& disk, const AxisFiles& temp, const AxisFiles& target);
  void ReadProgramNames();
  void ConvertNcPrograms();
  void CopyRParamFiles();
  void CopyRParamFile(const std::string& program, const char* extension, const char* target, int step);
  void ConvertCurves();
  std::string TargetOf(const std::string& lowerName) const;
  void RemoveTempFolder() const;
  void FinishReport(project::model::CProjKonfig& konfig);
  std::vector<std::string> ReportLines() const;
  std::vector<std::string> FailureLines() const;
  std::vector<std::string> LostCurveLines() const;
  void OfferReport(const std::string& firstLine) const;
  void ShowFailure(bool projectExisted) const;
  bool German() const { return x_prefix == "d_"; }

  IniDiskHost& x_host;
  int x_model = 0;
  int x_result = 0;
  int x_machineDataCode = 0;
  int x_adaptationCode = 0;
  int x_ncCode = 0;
  int x_curveCode = 0;
  std::string x_copyError;
  std::string x_diskRoot;
  std::string x_dataFolder;
  std::string x_projectFolder;
  std::string x_projectFile;
  std::string x_controllerFolder;
  std::string x_prefix;
  std::string x_reportPath;
  std::string x_axis1Program, x_axis2Program, x_xProgram;
  std::vector<std::string> x_notes;
  std::vector<int> x_lostCurves;  // indexes of curves the old file could not give
};

}  // namespace tarvos32::convert
