#pragma once
// Project conversion operations on parameter definition files: carrying the
// machine data of an old controller into the definition files of a new one,
// and the fixed adaptation of firmware 4_14 machine data to the parameter
// layout of 5_01. Both report through their result and a notes list that
// ends up in the conversion report.

#include <cstdint>
#include <string>
#include <vector>

#include "records/CParamDefTabelle.h"
#include "shell/paramdef/ParamDefHost.h"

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
