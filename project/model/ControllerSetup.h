#pragma once
// What adding, changing and removing a controller needs beyond the project
// configuration: the new-project presets, the two dialogs (controller type
// and controller settings) that the window layer runs, and the rebuilding of
// the R-parameter windows after an old firmware's data were converted. The
// window layer implements the interfaces; tests script them.

#include <string>

#include "project/model/ProjectRecords.h"

namespace project::model {

class CProjKonfig;

// New-project presets: flag 0 asks the user through the dialogs; flag 1 takes
// everything from the texts below and the catalogue without any dialog (the
// data fetch fills them from a controller).
struct NeuProjektVorgabe {
  int flag = 0;
  std::string typName;
  std::string hauptvers;
  std::string ordnername;
  std::string datumskennung;
};

// Modes of the controller settings dialog.
enum class SteuerungDlgMode : int { Add = 0, Edit = 1, View = 2 };

// What the settings dialog hands back after OK (the active flags of the axes
// it has written into the record itself).
struct SteuerungDlgResult {
  int bestellPosition = 0;  // in the order-number list, 0 based
  int firmwarePosition = 0;
  int comPort = 1;
  int adresse = 1;
  int canPosition = 0;  // 1 based; 0 the record has no CAN baud rate
  std::string ordnername;
  int changed = 0;
};

class ControllerDialogs {
 public:
  virtual ~ControllerDialogs() = default;
  // 0, or 1 and 2 while an old-format project is being converted.
  virtual int ConversionKind() const = 0;
  // The controller-type dialog: true on OK with the catalogue index chosen.
  virtual bool ChooseControllerType(int& typeIndex) = 0;
  // The controller settings dialog over record: true on OK.
  virtual bool RunControllerSettings(SteuerungDlgMode mode, int typeIndex, const std::string& typeName,
                                     SteuerungsDaten& record, SteuerungDlgResult& result) = 0;
};

// Rebuilds the R-parameter window files of every axis of the current
// controller; 0 on success.
class RParamWindowBuilder {
 public:
  virtual ~RParamWindowBuilder() = default;
  virtual int UpdateRParamWindows(CProjKonfig& konfig) = 0;
};

// Results of SetupController, AskControllerSettings, EditController and
// RemoveController; 0 is success. A number means what the operation named
// beside it says. Filling the controller folder passes on the codes of
// CDateiHilfe::CopyFolder (-1 to -4).
namespace ControllerResult {
inline constexpr int kOk = 0;
inline constexpr int kCancelled = 1;  // Setup: dialog cancelled or type unknown; Edit: nothing changed
// SetupController.
inline constexpr int kRefused = -1;           // bad position, 128 controllers, preset type unknown
inline constexpr int kNotWritten = -2;        // project file not written (the set-up was undone)
inline constexpr int kNoControllerId = -3;    // identifier kind 1: no "Steuerungskennung"
inline constexpr int kNoVersionFile = -4;     // identifier kind 1: no "version.txt"
inline constexpr int kConversionFailed = -5;  // old-firmware conversion failed
// Our own: a folder name or firmware version of the presets is no plain name.
inline constexpr int kBadName = -6;
// EditController.
inline constexpr int kEditNotWritten = -2;  // project file not written (rename undone)
inline constexpr int kRenameFailed = -3;    // folder not renamed (16132)
// RemoveController.
inline constexpr int kLastController = -1;    // fewer than two controllers
inline constexpr int kBadIndex = -2;          // no controller n
inline constexpr int kRemoveNotWritten = -3;  // project file not written (nothing removed)
inline constexpr int kFolderNotRemoved = -4;  // the controller folder could not be removed
// Our own: an entry of the folder cannot be removed; nothing was (message shown).
inline constexpr int kFolderKept = -5;
}  // namespace ControllerResult

// Results of ConvertOldFirmware (and of the conversion of one folder).
namespace FirmwareConversionResult {
inline constexpr int kOk = 0;                    // converted, or nothing to convert (level 8 on)
inline constexpr int kNoDataLevel = -1;          // no [Version] "PC", or 0 or less
inline constexpr int kNoRParamTemplate = -2;     // no R-parameter template copied, or a copy failed
inline constexpr int kNoMdTemplate = -3;         // level 7: no machine-data template copied
inline constexpr int kStandardNotRenamed = -4;   // level 7: "standard.bin" not renamed
inline constexpr int kTooOld = -5;               // level 1 to 4
inline constexpr int kRParamWindowsFailed = -6;  // rebuilding the R-parameter windows failed
}  // namespace FirmwareConversionResult

// Data levels of a controller folder ([Version] "PC" of its "version.txt").
inline constexpr int kCurrentDataLevel = 8;
inline constexpr int kOldestConvertibleLevel = 5;
inline constexpr int kLevelWithMdTemplates = 7;
// Longest controller folder name.
inline constexpr std::size_t kFolderNameChars = 30;
// Firmware version that an old-format conversion sets up.
inline constexpr const char* kConversionFirmware = "5_22";

// The one check of a controller folder name, whatever its source: a single
// plain name of at most kFolderNameChars characters.
bool IsValidFolderName(const std::string& name);

// "Vers" and "HauptVers" of [Version]; an absent or empty key (or the text
// "GetProfileLeer") leaves its output as it was. Always 0.
int ReadVersionTxt(const std::string& path, std::string& version, std::string& mainVersion);

// Converts the data of an old template generation in a controller folder with
// the conversion store of its type; rebuild is called for levels 5 to 7 (null:
// kRParamWindowsFailed). The project upgrade applies the same rules.
int ConvertFirmwareFolder(const std::string& controllerFolder, const std::string& conversionStore,
                          RParamWindowBuilder* rebuild, CProjKonfig& konfig);

}  // namespace project::model
