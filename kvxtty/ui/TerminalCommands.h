/*
 * Names the numbers by which the terminal window's menu commands are known. They are inline
 * constants, so every source that includes them shares one definition.
 */
#pragma once
// Command ids of the terminal window's menu (resource 1001).

#include <cstdint>

namespace kvxtty::ui::TerminalCommand {
// The window's own commands run from 32771 to 32808 with gaps. The script editor's menu uses 32797
// to 32799, which lie in one of them.
inline constexpr std::uint32_t kConnect = 32771;
inline constexpr std::uint32_t kFont = 32772;
inline constexpr std::uint32_t kTab = 32773;
inline constexpr std::uint32_t kSendSRecords = 32774;
inline constexpr std::uint32_t kRecord = 32775;
inline constexpr std::uint32_t kDisconnect = 32776;
inline constexpr std::uint32_t kComSettings = 32781;
inline constexpr std::uint32_t kGetSRecords = 32782;
inline constexpr std::uint32_t kStartMonitor = 32783;
inline constexpr std::uint32_t kPanel = 32787;
inline constexpr std::uint32_t kSendBinary = 32788;
inline constexpr std::uint32_t kConvert = 32792;
inline constexpr std::uint32_t kScriptEditor = 32793;
inline constexpr std::uint32_t kFirmwareMonitor = 32802;
inline constexpr std::uint32_t kDeleteContents = 32808;
// The document's saving and printing, as the framework numbers them.
inline constexpr std::uint32_t kFileSave = 57603;
// Printing ids stay below 57664, where the main menu's ids in KvxttyUiConstants.h begin.
inline constexpr std::uint32_t kPrintSetup = 57606;
inline constexpr std::uint32_t kPrint = 57607;
inline constexpr std::uint32_t kPrintPreview = 57609;
}  // namespace kvxtty::ui::TerminalCommand
