#pragma once
// The functions of a Profibus DP master library, each looked up by its name
// in the library's export table. Every one returns 0 on success and an
// error byte otherwise. Reports wait in the master's mailbox: WatchMailbox
// registers a routine that the library calls on its own thread whenever
// reports wait; the routine fetches them with DPEM_GetReport.

#include <cstdint>

namespace platform::profibus {

extern "C" {
using DpNotifyFn = void (*)(void* context);

using InitDllFn = std::uint8_t (*)();
using ResetDeviceFn = std::uint8_t (*)();
using WatchMailboxFn = std::uint8_t (*)(DpNotifyFn notify, void* context);
// Returns when the library's thread has ended, unless called from the
// notification routine itself (the thread then ends after the routine).
using StopWatchThreadFn = std::uint8_t (*)();
// `block`: kBlockBytes.
using WriteCommandFn = std::uint8_t (*)(const std::uint8_t* block);
// `block` receives kBlockBytes; DpResult::kNoReport when none waits.
using GetReportFn = std::uint8_t (*)(std::uint8_t* block);
using ReadInputDataFn = std::uint8_t (*)(std::uint8_t station, std::uint8_t* data, std::uint16_t length);
using WriteOutputDataFn = std::uint8_t (*)(std::uint8_t station, const std::uint8_t* data,
                                           std::uint16_t length);
// `list` receives kTransferListBytes; reading clears it.
using ReadDataTransferListFn = std::uint8_t (*)(std::uint8_t* list);
// `diagnostic` receives kDiagnosticBytes.
using ReadSystemDiagnosticFn = std::uint8_t (*)(std::uint8_t* diagnostic);
}

// The names, in the order of the function table.
inline constexpr const char* kDpFunctionNames[] = {"InitDll",
                                                   "ResetDevice",
                                                   "WatchMailbox",
                                                   "StopWatchThread",
                                                   "DPEM_WriteCommand",
                                                   "DPEM_GetReport",
                                                   "DPEM_ReadInputData",
                                                   "DPEM_WriteOutputData",
                                                   "DPEM_ReadDataTransferList",
                                                   "DPEM_ReadSystemDiagnostic"};

// The stand-in's test hook (not a function of a real master): takes a
// fault line (StandInMaster::Fault) and returns 1 when it knew it.
extern "C" {
using DpTestFaultFn = int (*)(const char* line);
}
inline constexpr const char* kDpTestFaultName = "DP_TestFault";

}  // namespace platform::profibus
