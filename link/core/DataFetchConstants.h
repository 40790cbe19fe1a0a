#pragma once
// Numbers of the data fetch: the completion messages of its requests, its
// buffers, the states it keeps and the language-library texts it shows.

#include <cstddef>
#include <cstdint>

#include "platform/text/Text.h"

namespace ctrllink {

// Completion messages of the fetch's requests (wParam result code, lParam
// result value), one per step of the chain.
inline constexpr std::uint32_t WM_DH_PRESENCE_DONE = 0x5F5;
inline constexpr std::uint32_t WM_DH_IDENT_DONE = 0x5F6;
inline constexpr std::uint32_t WM_DH_FETCH_IDENT_DONE = 0x5F7;
inline constexpr std::uint32_t WM_DH_BUSTABLE_DONE = 0x5F8;
inline constexpr std::uint32_t WM_DH_CURVEDEFS_DONE = 0x5F9;
inline constexpr std::uint32_t WM_DH_CURVEPOINTS_DONE = 0x5FA;
inline constexpr std::uint32_t WM_DH_MDVALUES_DONE = 0x5FB;
inline constexpr std::uint32_t WM_DH_NCPROGRAM_DONE = 0x5FC;
inline constexpr std::uint32_t WM_DH_SYNCRUN_DONE = 0x5FD;

inline constexpr std::size_t kIdentificationBytes = 2048;

// Machine data travel in value sets 0 to 2 only, and axis entry i's values
// are set i: a controller with more entries cannot be fetched whole.
inline constexpr int kHighestMachineDataSet = 2;

// What Connect starts with.
namespace FetchStart {
inline constexpr int kQueryDefault = 0;  // the identification of the default address
inline constexpr int kSearch = 1;        // the presence check over the address range
}  // namespace FetchStart

// What the identification of a listed controller is for.
namespace FetchKind {
inline constexpr int kNone = 0;
inline constexpr int kShow = 1;   // show it in the information dialog
inline constexpr int kFetch = 2;  // fetch the controller into a project
}  // namespace FetchKind

// What the fetch created, and so what an abort undoes.
namespace FetchTarget {
inline constexpr int kNothing = -1;
inline constexpr int kAddedController = 0;
inline constexpr int kNewProject = 1;
}  // namespace FetchTarget

// Results of GetIdentItem.
namespace IdentItem {
inline constexpr int kFound = 0;
inline constexpr int kAbsent = -1;
inline constexpr int kEmpty = -2;  // the item is there with an empty value
}  // namespace IdentItem

// Archive states of an NC program slot ("z%d").
inline constexpr const char* kArchiveWithSource = "11";
inline constexpr const char* kArchiveWithoutSource = "10";

// The controller folder's version file and its synchronous-run switch.
inline constexpr const char* kVersionFile = "version.txt";
inline constexpr const char* kSyncRunSection = "Gleichlauf";
inline constexpr const char* kSyncRunKey = "Aktiv";
inline constexpr std::size_t kSyncRunValueChars = 20;

// Texts of the language library.
namespace FetchText {
inline constexpr int kIdentificationFailed = 16047;
inline constexpr int kConnectFailed = 18050;
inline constexpr int kRequestFailed = 18051;
inline constexpr int kUnknownType = 18052;  // type, type, firmware version
inline constexpr int kNoType = 18053;
inline constexpr int kNoVersion = 18054;  // the (empty) version
inline constexpr int kNoDateIdentifier = 18055;
inline constexpr int kBadFolderName = 18056;  // no "N", or no plain folder name
inline constexpr int kFolderInUse = 18057;    // folder name, address
inline constexpr int kIdentificationError = 18058;
inline constexpr int kFetchingBusTable = 18059;
inline constexpr int kBusTableNotWritten = 18060;  // the writer's result
inline constexpr int kBusTableFailed = 18061;
inline constexpr int kCurveDefsFailed = 18062;
inline constexpr int kFetchingCurves = 18063;
inline constexpr int kCurvePointsFailed = 18064;
inline constexpr int kCurveFileNotWritten = 18065;
inline constexpr int kMachineDataFailed = 18066;
inline constexpr int kDefinitionsNotLoaded = 18067;
inline constexpr int kFetchingMachineData = 18068;
inline constexpr int kDefinitionsNotSaved = 18069;
inline constexpr int kNcProgramFailed = 18070;
inline constexpr int kFetchingNcPrograms = 18071;
inline constexpr int kArchiveNotUnpacked = 18072;
inline constexpr int kRParamWindowsFailed = 18073;
inline constexpr int kCreatingProject = 18074;
inline constexpr int kTargetFailed = 18075;         // folder name, address
inline constexpr int kTargetCancelled = 18076;      // folder name, address
inline constexpr int kVersionNotInstalled = 18077;  // type, version, version, type
inline constexpr int kFetchingSyncRun = 18078;
inline constexpr int kSyncRunFailed = 18079;
// Our own: the project file could not be rewritten at the end of a fetch.
inline constexpr int kProjectNotWritten = 18098;
// Our own: the type has more axis entries than value sets (type, entries).
inline constexpr int kTooManyAxisEntries = 18093;

inline constexpr platform::text::TextUse kUsed[] = {
    {kIdentificationFailed, ""},
    {kConnectFailed, "d"},
    {kRequestFailed, ""},
    {kUnknownType, "sss"},
    {kNoType, ""},
    {kNoVersion, "s"},
    {kNoDateIdentifier, ""},
    {kBadFolderName, ""},
    {kFolderInUse, "sd"},
    {kIdentificationError, ""},
    {kFetchingBusTable, ""},
    {kBusTableNotWritten, "d"},
    {kBusTableFailed, ""},
    {kCurveDefsFailed, ""},
    {kFetchingCurves, ""},
    {kCurvePointsFailed, ""},
    {kCurveFileNotWritten, ""},
    {kMachineDataFailed, ""},
    {kDefinitionsNotLoaded, ""},
    {kFetchingMachineData, ""},
    {kDefinitionsNotSaved, ""},
    {kNcProgramFailed, ""},
    {kFetchingNcPrograms, ""},
    {kArchiveNotUnpacked, ""},
    {kRParamWindowsFailed, ""},
    {kCreatingProject, ""},
    {kTargetFailed, "sd"},
    {kTargetCancelled, "sd"},
    {kVersionNotInstalled, "ssss"},
    {kFetchingSyncRun, ""},
    {kSyncRunFailed, ""},
    {kProjectNotWritten, ""},
    {kTooManyAxisEntries, "sd"},
};
}  // namespace FetchText

// Shown in the status field at the end of a search.
inline constexpr const char* kSearchEndText = "---";
// Help context of the dialog: this base plus its template number.
inline constexpr std::uint32_t kFetchDialogId = 17100;

}  // namespace ctrllink
