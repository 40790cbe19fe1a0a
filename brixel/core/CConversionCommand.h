#pragma once
// The conversion command: checks the project and the controller, finds the
// installed versions newer than the controller's, asks, lets the user choose
// one and converts to it. Its code goes to the program, which answers the
// caller in automatic mode.

#include <string>
#include <vector>

#include "brixel/core/ConversionUi.h"

namespace brixel {

class CProjKonfig;

// The conversion's user interface plus the version dialog.
class ConversionCommandUi : public ConversionUi {
 public:
  // The position of the chosen version in versions (newest first), or -1
  // when the user cancelled.
  virtual int ChooseVersion(const std::vector<std::string>& versions, const std::string& mainVersion) = 0;
};

class CConversionCommand {
 public:
  CConversionCommand(CProjKonfig& konfig, std::string programFolder, std::string languagePrefix,
                     ConversionCommandUi& ui);

  // A ConversionCode.
  int Run();
  // The versions found and kept for the dialog by the last run.
  const std::vector<std::string>& Versions() const { return x_versions; }

 private:
  int FindCandidates();

  CProjKonfig& x_konfig;
  std::string x_programFolder;
  std::string x_languagePrefix;
  ConversionCommandUi& x_ui;
  std::vector<std::string> x_versions;
};

}  // namespace brixel
