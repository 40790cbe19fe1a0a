#pragma once
// Limits, sentinels and text numbers of the project model.

#include <cstddef>

#include "platform/text/Text.h"

namespace project::model {

// Sentinel defaults; compared case-sensitively with what was read.
inline constexpr const char* kLeer = "leer";
inline constexpr const char* kProfileLeer = "GetProfileLeer";
inline constexpr const char* kLayoutLeer = "Leer";
// The project file's section of the synchronised-run settings.
inline constexpr const char* kGleichlauf = "Gleichlauf";

// Field capacities in Windows-1252 bytes (buffer sizes are one more).
inline constexpr std::size_t kDefaultValueChars = 124;
inline constexpr std::size_t kTextChars = 256;
inline constexpr std::size_t kDisplayNameChars = 30;
inline constexpr std::size_t kAxisNameChars = 259;
inline constexpr std::size_t kSerialStemChars = 255;
inline constexpr std::size_t kBaudChars = 7;
inline constexpr std::size_t kTransferBaudChars = 9;
inline constexpr std::size_t kBusSettingChars = 9;
inline constexpr std::size_t kLanguageCodeChars = 2;
inline constexpr std::size_t kGroupNameChars = 31;   // participant and master names
inline constexpr std::size_t kGroupNameCut = 30;     // cut when the group is built
inline constexpr std::size_t kShortValueChars = 19;  // version.txt flags, 20-byte buffer
inline constexpr std::size_t kPlacementBufferBytes = 200;
inline constexpr std::size_t kMaxPathChars = 259;
inline constexpr std::size_t kLineListPieceChars = 255;

inline constexpr int kMaxControllers = 128;
inline constexpr int kMaxGroupSlots = 4;
inline constexpr int kSecondAxisAddressOffset = 32;
inline constexpr int kDefaultGroupBaud = 1000;
inline constexpr int kLayoutMaxWindowNumber = 1000;  // setters create entries below it
inline constexpr int kLayoutFormatError = 27;

// Language-library texts.
namespace txt {
inline constexpr int kFileError = 18015;  // "...error " + number
inline constexpr int kFileErrorTail = 18020;
inline constexpr int kAccessDenied = 18028;
// Our own: the cause of a file error in words.
inline constexpr int kCauseNotFound = 16220;
inline constexpr int kCauseInUse = 16221;
inline constexpr int kCauseExists = 16222;
inline constexpr int kCauseDiskFull = 16223;
inline constexpr int kCauseNotEmpty = 16224;
inline constexpr int kFolderNotEmpty = 18016;
inline constexpr int kFolderNotEmptyTail = 18017;
inline constexpr int kFolderIsRoot = 18018;
inline constexpr int kFolderIsRootTail = 18019;
inline constexpr int kAskOverwriteReadOnly = 18029;
inline constexpr int kCatalogueBuildFailed = 18027;
inline constexpr int kCatalogueReadFailed = 18001;
inline constexpr int kCatalogueSection = 18002;
inline constexpr int kNoDateTime = 16063;
inline constexpr int kProjectFileNotWritten = 16072;
inline constexpr int kIdentifierNotRenewed = 16150;
inline constexpr int kGroupVersionsDiffer = 16177;
inline constexpr int kGroupFirmwareKeysMissing = 16178;
inline constexpr int kGroupTooFew = 16179;
inline constexpr int kGroupStoredMismatch = 16180;
inline constexpr int kIdentifiersRenewed = 16181;
inline constexpr int kGroupParticipantMissing = 16182;
inline constexpr int kGroupCheckFailed = 16183;
inline constexpr int kGroupCheckPassed = 16184;
inline constexpr int kArchiveWriteFailed = 16164;
inline constexpr int kReportArea0Zip = 16165;
inline constexpr int kReportAreaZip = 16166;
inline constexpr int kReportArea0Code = 16167;
inline constexpr int kReportAreaCode = 16168;
inline constexpr int kReportTitle = 16169;
inline constexpr int kReportMemory = 16170;
inline constexpr int kReportFree = 16171;
inline constexpr int kReportUsed = 16172;
// Controllers added, changed and removed.
inline constexpr int kPlaceholderFolder = 16032;  // folder name of a new controller
inline constexpr int kFolderNotRenamed = 16132;   // takes the new folder name
inline constexpr int kFolderNotFilled = 16153;    // takes version folder and controller folder
inline constexpr int kBadFolderName = 16174;      // takes the folder name
// Our own: one project in two programs, and removing a controller.
inline constexpr int kControllersChanged = 16207;    // file, the controllers now, those read before
inline constexpr int kProjectOpenElsewhere = 16208;  // project file, process number
inline constexpr int kFolderKept = 16209;            // controller folder; then the file error
inline constexpr int kRemovedFolderLeft = 16210;     // folder; then the file error
// The controller dialogs.
inline constexpr int kProjectVersion = 16020;
inline constexpr int kNameTooLong = 16030;  // then the longest length, then 16031
inline constexpr int kNameTooLongTail = 16031;
inline constexpr int kAxisLabel = 16035;  // followed by the axis number
inline constexpr int kGeneralAxisLabel = 16036;
inline constexpr int kCatalogueQueryFailed = 16060;
inline constexpr int kOrderNumberNotListed = 16082;
inline constexpr int kFirmwareNotListed = 16083;
inline constexpr int kNoFirmware = 16099;
inline constexpr int kNoConversionFirmware = 16133;  // takes the firmware version
inline constexpr int kFolderNotCreated = 16134;      // takes the folder name
inline constexpr int kAxesChanged = 16185;
// New projects.
inline constexpr int kNoProjectName = 16045;
inline constexpr int kNoProjectFolder = 16046;
inline constexpr int kNewProjectFailed = 16071;
inline constexpr int kBrowseCaption = 16108;
inline constexpr int kAskCreateProject = 16109;  // takes name and project folder
inline constexpr int kBadProjectName = 16110;    // takes name and project folder
inline constexpr int kNewProjectCaption = 16112;
inline constexpr int kProjectPathTooLong = 16175;  // takes the project file path
// Copying and deleting a project.
inline constexpr int kAskDelete = 16011;       // then "?"
inline constexpr int kCopyProject = 16012;     // status text; then "?" as the question
inline constexpr int kCopyFailed = 16013;      // then the code
inline constexpr int kAskDeleteAgain = 16015;  // name and folder, then 16016
inline constexpr int kAskDeleteAgainTail = 16016;
inline constexpr int kOpenCopy = 16017;
inline constexpr int kNotDeleted = 16038;  // then the folder and " !"
inline constexpr int kCopyCaption = 16111;
inline constexpr int kDeleted = 16196;  // name and folder, then 16197
inline constexpr int kDeletedTail = 16197;

// Every text above with the kinds of the arguments the model fills in; the
// window layer's language library must hold them all.
inline constexpr platform::text::TextUse kUsed[] = {
    {kFileError, ""},
    {kFileErrorTail, ""},
    {kAccessDenied, ""},
    {kCauseNotFound, ""},
    {kCauseInUse, ""},
    {kCauseExists, ""},
    {kCauseDiskFull, ""},
    {kCauseNotEmpty, ""},
    {kFolderNotEmpty, ""},
    {kFolderNotEmptyTail, ""},
    {kFolderIsRoot, ""},
    {kFolderIsRootTail, ""},
    {kAskOverwriteReadOnly, "s"},
    {kCatalogueBuildFailed, "dds"},
    {kCatalogueReadFailed, ""},
    {kCatalogueSection, ""},
    {kNoDateTime, ""},
    {kProjectFileNotWritten, ""},
    {kIdentifierNotRenewed, "ssd"},
    {kGroupVersionsDiffer, ""},
    {kGroupFirmwareKeysMissing, ""},
    {kGroupTooFew, ""},
    {kGroupStoredMismatch, ""},
    {kIdentifiersRenewed, ""},
    {kGroupParticipantMissing, "sd"},
    {kGroupCheckFailed, ""},
    {kGroupCheckPassed, ""},
    {kArchiveWriteFailed, "sd"},
    {kReportArea0Zip, "s"},
    {kReportAreaZip, "ds"},
    {kReportArea0Code, "s"},
    {kReportAreaCode, "ds"},
    {kReportTitle, ""},
    {kReportMemory, "s"},
    {kReportFree, "s"},
    {kReportUsed, "s"},
    {kPlaceholderFolder, ""},
    {kFolderNotRenamed, "s"},
    {kFolderNotFilled, "ss"},
    {kBadFolderName, "s"},
    {kControllersChanged, "sss"},
    {kProjectOpenElsewhere, "sd"},
    {kFolderKept, "s"},
    {kRemovedFolderLeft, "s"},
    {kProjectVersion, ""},
    {kNameTooLong, ""},
    {kNameTooLongTail, ""},
    {kAxisLabel, ""},
    {kGeneralAxisLabel, ""},
    {kCatalogueQueryFailed, ""},
    {kOrderNumberNotListed, ""},
    {kFirmwareNotListed, ""},
    {kNoFirmware, ""},
    {kNoConversionFirmware, "s"},
    {kFolderNotCreated, "s"},
    {kAxesChanged, ""},
    {kNoProjectName, ""},
    {kNoProjectFolder, ""},
    {kNewProjectFailed, ""},
    {kBrowseCaption, ""},
    {kAskCreateProject, "ss"},
    {kBadProjectName, "ss"},
    {kNewProjectCaption, ""},
    {kProjectPathTooLong, "s"},
    {kAskDelete, ""},
    {kCopyProject, ""},
    {kCopyFailed, ""},
    {kAskDeleteAgain, ""},
    {kAskDeleteAgainTail, ""},
    {kOpenCopy, ""},
    {kNotDeleted, ""},
    {kCopyCaption, ""},
    {kDeleted, ""},
    {kDeletedTail, ""},
};
}  // namespace txt

}  // namespace project::model
