#pragma once
// Carrying parameter values from the definition files of the old firmware
// into those of the new one: numbers clipped to the new limits, texts cut
// to the new length, every change and every parameter found on one side only
// written as a line of the conversion report. Texts come from the model's
// message sink (project::model::textById).

#include <string>
#include <vector>

class CParamDefTabelle;

namespace brixel {

class CProjKonfig;
using ReportList = std::vector<std::string>;

// Carries the values of oldPath over into newPath (language text files by
// languagePrefix, "d_" or "e_", beside each, name the parameters in the
// report; the new file keeps its own texts). A CarryOverResult code; the new
// file is written back whenever it could be read. The report names the new
// file as reportedPath (where it is once the conversion is done), else as
// newPath.
int CarryOverValues(const std::string& oldPath, const std::string& newPath, const std::string& languagePrefix,
                    ReportList& report, const std::string& reportedPath = {});

// The rules for the step from main version 4 to 5, on the machine-data files
// of the entry "x" and of axis 1 (konfig's "MD Achse" names) in the old and
// new work folders (each ending in '/'). A RulesResult code or a parameter number.
int Apply4To5Rules(const CProjKonfig& konfig, const std::string& oldFolder, const std::string& newFolder,
                   ReportList& report);

// Value of an "FL" record: FLResult::kOk, kNoRecord or kNotFL. A value text
// that is not a number reads as 0.
int GetFLValue(const CParamDefTabelle& table, int number, double& value);
// Writes value with the record's decimals.
int SetFLValue(CParamDefTabelle& table, int number, double value);

// The report's name of a parameter: "%3d \"%s\" ".
std::string ParameterTag(int number, const char* text);
// A number written with decimals ('0' to '9'; anything else counts as 0),
// always with '.' as the decimal point.
std::string FormatWithDecimals(double value, char decimals);

}  // namespace brixel
