#pragma once
// Results, file names and texts of bringing older projects up to the
// program's format: the upgrade steps, the folder upgrade, the rebuilding of
// the R-parameter windows and the conversion of 4.x projects.

#include <cstddef>

#include "platform/text/Text.h"

namespace tarvos32::convert {

// Results of CopyTemplatesAndSetVersion and SetVersionOnly.
namespace StepResult {
inline constexpr int kOk = 0;
inline constexpr int kNotRead = -1;           // the project file could not be read
inline constexpr int kNoTemplateCopied = -2;  // nothing copied from "Ini/", or a copy failed
}  // namespace StepResult

// Results of UpgradeProjectFolder.
namespace UpgradeResult {
inline constexpr int kOk = 0;
inline constexpr int kBackupNotCreated = -1;     // the backup folder could not be made (or is in the way)
inline constexpr int kBackupEmpty = -2;          // no top-level file went into the backup
inline constexpr int kBackupFolderFailed = -3;   // a sub-folder of the backup could not be made
inline constexpr int kBackupCopyFailed = -4;     // a sub-folder's content did not go into the backup
inline constexpr int kNotRead = -5;              // the project file could not be read
inline constexpr int kNoIniTemplates = -6;       // nothing copied from "Ini/", or a copy failed
inline constexpr int kNoRParamTemplates = -7;    // nothing copied from the type's store (first list)
inline constexpr int kRParamWindowsFailed = -8;  // rebuilding the R-parameter windows failed
inline constexpr int kNoMdTemplates = -9;        // level 7: no machine-data template copied
inline constexpr int kStandardNotRenamed = -10;  // level 7: "standard.bin" not renamed
inline constexpr int kNoDataLevel = -11;         // "version.txt" has no [Version] "PC" above 0
inline constexpr int kUnknownDataLevel = -12;    // [Version] "PC" other than 5 to 8
}  // namespace UpgradeResult

// Results of UpdateRParamWindows (per axis; the last failure stands).
namespace RParamResult {
inline constexpr int kOk = 0;
inline constexpr int kTemplateUnreadable = -1;  // also: no generator in this program
inline constexpr int kDefinitionUnreadable = -2;
inline constexpr int kTextsNotExported = -3;
inline constexpr int kNotBuilt = -4;
inline constexpr int kNotWritten = -5;
}  // namespace RParamResult

// Results of ReadTypeDefaults.
namespace TypeDefaultsResult {
inline constexpr int kOk = 0;
inline constexpr int kBaudMissing = -1;  // a listed "CANBaudrate<i>" is missing (the rest is read)
inline constexpr int kBadKey = -2;       // a key name could not be built
}  // namespace TypeDefaultsResult

// Results of ConvertOldProject.
namespace OldProjectResult {
inline constexpr int kOk = 0;
inline constexpr int kCancelled = 1;        // the name dialog was cancelled
inline constexpr int kNoIniTemplates = -2;  // nothing copied from "Ini/", or a copy failed
inline constexpr int kNotRead = -3;         // the old project file could not be read
inline constexpr int kStoreNotCopied = -4;  // nothing copied from a version's store, or a copy failed
inline constexpr int kNoStore = -5;         // a controller's version has no store
inline constexpr int kNotWritten = -6;      // the new project file could not be written
inline constexpr int kNoMarker = -7;        // a controller folder lacks its marker file
}  // namespace OldProjectResult

// Data levels of a controller folder ([Version] "PC" of "version.txt").
inline constexpr int kLevelWithoutChanges = 5;
inline constexpr int kLevelSix = 6;
inline constexpr int kLevelWithMdTemplates = 7;
inline constexpr int kCurrentLevel = 8;

inline constexpr std::size_t kHauptversChars = 4;  // an upgraded Hauptvers keeps this much
inline constexpr const char* kOldBaud = "9600";
inline constexpr const char* kUpgradedBaud = "56000";
inline constexpr std::size_t kTypeDefaultChars = 124;  // a 125-byte buffer
inline constexpr const char* kTypeDefaultsSentinel = "leer";
inline constexpr int kDefaultFirmwaremenu = 1;

// Folders and files.
inline constexpr const char* kIniFolder = "Ini/";
inline constexpr const char* kTypeStoreFolder = "Convert/";
inline constexpr const char* kOldStoreFolder = "kvx40/Convert/";
inline constexpr const char* kOldStorePrefix = "VER";
inline constexpr const char* kTypeTemplateProject = "projekt._pr";
inline constexpr const char* kBackupSuffix = "_original";
inline constexpr const char* kFailedSuffix = "_err";
// A failed folder takes the first free of "_err", "_err2", ... up to this number.
inline constexpr int kMaxFailedNames = 100;
inline constexpr const char* kVersionFile = "version.txt";
inline constexpr const char* kRParamTemplate = "rpwin_muster.ini";
inline constexpr const char* kRParamWindowSection = "Uebersicht";
inline constexpr const char* kRParamListSection = "Gruppe";
inline constexpr const char* kRParamExtension = "fhr";
inline constexpr const char* kTextExtension = "txf";
inline constexpr const char* kOldLoaderFiles[] = {"kvx4load.exe", "kvx4load.pif", "komini.cfg"};
inline constexpr const char* kTextLanguages[] = {"d_", "e_", "i_"};

// A 4.x controller of version "4_12" is converted as "4_14".
inline constexpr const char* kReplacedVersion = "4_12";
inline constexpr const char* kReplacementVersion = "4_14";
inline constexpr const char* kReplacementHauptvers = "4_14m00n01d00x00k00v00";
// Versions that once had a store (16117 when it is missing); others 16118.
inline constexpr const char* kKnownOldVersions[] = {"4_07", "4_08", "4_09", "4_10", "4_11",
                                                    "4_13", "4_14", "4a05", "4e08"};

// Language-library texts.
namespace txt {
inline constexpr int kOldNameCaption = 16114;     // caption of the name dialog
inline constexpr int kNoMarker = 16115;           // takes the controller's Name
inline constexpr int kVersionReplaced = 16116;    // takes the controller's Name twice
inline constexpr int kKnownStoreMissing = 16117;  // takes the version
inline constexpr int kStoreMissing = 16118;       // takes the version and the Name
// Our own: the failed project folder could not be put back from its backup;
// both stay on disk. Takes the project folder and the backup folder.
inline constexpr int kRestoreFailed = 16198;

// Every text above with the kinds of the arguments filled in.
inline constexpr platform::text::TextUse kUsed[] = {
    {kOldNameCaption, ""},     {kNoMarker, "s"},      {kVersionReplaced, "ss"},
    {kKnownStoreMissing, "s"}, {kStoreMissing, "ss"}, {kRestoreFailed, "ss"},
};
}  // namespace txt

}  // namespace tarvos32::convert
