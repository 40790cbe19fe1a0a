#pragma once
// Bringing older projects and their data up to the program's format.
// On parameter definition files: carrying the machine data of an old
// controller into the definition files of a new one, and the fixed
// adaptation of firmware 4_14 machine data to the parameter layout of 5_01;
// both report through their result and a notes list that ends up in the
// conversion report. On whole projects (static, they use no data of the
// instance): the steps of the format upgrade, the folder upgrade with its
// backup, the rebuilding of the R-parameter windows and the conversion of a
// 4.x project into a new folder.

#include <cstdint>
#include <string>
#include <vector>

#include "records/CParamDefTabelle.h"
#include "tarvos32/convert/RParamGenerator.h"
#include "project/model/NewProjectForm.h"
#include "project/paramdef/ParamDefHost.h"

namespace project::model {
class CProjKonfig;
}

namespace tarvos32::convert {

// What the upgrade steps of one opening work on. The configuration's
// environment names the project file and the project and program folders.
struct UpgradeContext {
  project::model::CProjKonfig& konfig;
  std::string programVersion;                    // the catalogue's "PC-SW-Version"
  RParamGeneratorFactory* generators = nullptr;  // null: every rebuild fails
  bool projectRead = false;                      // a step of this chain has read the project file
};

// What converting a 4.x project asks of the program; the window layer
// implements it, tests script it.
class OldProjectHost {
 public:
  virtual ~OldProjectHost() = default;
  // The new-project dialog titled 16114 with the version shown and the name
  // preset; true on OK, the new project folder then exists and is empty.
  virtual bool RunNameDialog(project::model::NewProjectPaths& paths, const std::string& version,
                             const std::string& presetName) = 0;
  // Makes path the application's project file.
  virtual void SetProjectFile(const std::string& path) = 0;
};

// The CAN and firmware defaults of a controller type's template project.
struct TypeDefaults {
  std::vector<std::string> canBaudraten;
  int aktuelleCanBaudrate = 0;
  int steuerungskennungstyp = 0;
  int firmwaremenu = 1;
  std::string ncHiddenAktiv;
  std::string ncHidden;
};

}  // namespace tarvos32::convert

class CProjektKonverter {
 public:
  // conversionKind: the application's conversion kind (0 unless an INI disk
  // is being converted); languagePrefix: the user interface's ("d_", "e_").
  CProjektKonverter(ParamDefHost& host, std::string languagePrefix, int conversionKind);

  using Notes = std::vector<std::string>;

  // 0 and the value; -1 no such parameter; -2 not "FL".
  static int GetFloatValue(const CParamDefTabelle& table, std::int32_t number, double& value);
  // Write "%.*lf" with the record's decimals: 0, -1 missing, -2 not "FL".
  static int SetFloatValue(CParamDefTabelle& table, std::int32_t number, double value);
  // 0, or -1 when the parameter is missing (no type test).
  static int SetMinimumText(CParamDefTabelle& table, std::int32_t number, double value);
  static int SetMaximumText(CParamDefTabelle& table, std::int32_t number, double value);

  // 0; -1 old file not loaded; -2 new file not loaded; -3 new file not
  // written; -4 language texts not loaded.
  int MergeMachineData(const std::string& oldPath, const std::string& newPath, Notes& notes) const;

  // Paths of one axis set: x axis, axis 1, axis 2 (axis 2 only for model 2).
  struct AxisFiles {
    std::string x;
    std::string axis1;
    std::string axis2;
  };
  // 0; -1..-4 a file not loaded; -5..-8, -11, -12 a file not written; a
  // positive value is the parameter whose reading or writing failed.
  int ConvertMachineData(Notes& notes, int model, const AxisFiles& oldFiles, const AxisFiles& newFiles) const;

  // Steps of the format upgrade; codes of tarvos32::convert::StepResult.
  static int CopyTemplatesAndSetVersion(tarvos32::convert::UpgradeContext& c);
  static int SetVersionOnly(tarvos32::convert::UpgradeContext& c);
  // A code of tarvos32::convert::UpgradeResult. Backs the whole project tree up first
  // and, on a failure after a complete backup, puts it back.
  static int UpgradeProjectFolder(tarvos32::convert::UpgradeContext& c);
  // Rebuilds the R-parameter windows of every axis of the current controller;
  // a code of tarvos32::convert::RParamResult (the last failure stands).
  static int UpdateRParamWindows(project::model::CProjKonfig& konfig,
                                 tarvos32::convert::RParamGeneratorFactory* generators);
  // Defaults of [Steuerung] in a type's template project; a code of
  // tarvos32::convert::TypeDefaultsResult. The CAN list is left untouched when the file
  // names none.
  static int ReadTypeDefaults(const std::string& path, tarvos32::convert::TypeDefaults& out);
  // [Version] "PC" of folder's "version.txt"; -1 when the key is missing.
  static int ReadFolderPcVersion(const std::string& folder);
  // Copies a 4.x project into a new folder and converts it there; a code of
  // tarvos32::convert::OldProjectResult. newFolder gets the new project folder (with
  // '/') as soon as the user confirmed it; the old project is never changed.
  static int ConvertOldProject(tarvos32::convert::UpgradeContext& c, tarvos32::convert::OldProjectHost& host,
                               std::string& newFolder);

 private:
  std::string Reference(const ParamDefEintrag& record) const;
  std::string Text(int id) const;
  void MergeRecord(const ParamDefEintrag& oldRecord, ParamDefEintrag& newRecord, Notes& notes) const;
  void MergeNumber(const ParamDefEintrag& oldRecord, ParamDefEintrag& newRecord, Notes& notes) const;
  struct ConversionTables;
  int LoadConversionTables(ConversionTables& t, const AxisFiles& oldFiles, const AxisFiles& newFiles,
                           Notes& notes) const;
  static int ReadOldValues(ConversionTables& t);
  static int ApplyRules(ConversionTables& t);
  static void ApplyAxisModes(CParamDefTabelle& nx, double axis1, double axis2, int& result);
  int SaveConversionTables(ConversionTables& t, const AxisFiles& oldFiles, const AxisFiles& newFiles,
                           Notes& notes) const;
  void MergeTables(CParamDefTabelle& oldTable, CParamDefTabelle& newTable, Notes& notes) const;

  ParamDefHost& host;
  std::string languagePrefix;
  int conversionKind;
};
