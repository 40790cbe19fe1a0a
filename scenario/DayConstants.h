#pragma once
// The commissioning day's numbers: bounds on every wait, so that nothing
// hangs, and the project it builds.

#include <cstdint>
#include <string>
#include <vector>

namespace scenario {

inline constexpr int kSimAnswerMs = 10000;   // the simulator confirms a control line
inline constexpr int kSimPollMs = 20;        // one wait for its output
inline constexpr int kProgramEndMs = 10000;  // a program ends after its input closed
inline constexpr int kProgramRunMs = 60000;  // a program's whole hidden run
inline constexpr int kLinkAnswerMs = 15000;  // a request of the link completes
inline constexpr int kEventSliceMs = 5;      // one turn of the event loop while waiting

// Completion messages of the day's own requests.
inline constexpr unsigned kMachineDataSent = 0x0601;
inline constexpr unsigned kNcSent = 0x0602;
inline constexpr unsigned kNcFetched = 0x0603;
inline constexpr unsigned kBusTableFetched = 0x0604;

// The terminal program's result for a monitor answer it cannot use.
inline constexpr unsigned kTerminalWrongAnswer = 3;

// The recording's sampling divider: five of the controller's 0.4 ms a value.
inline constexpr int kRecordingDivider = 5;

// The NC program slot of the day's program (axis 1).
inline constexpr int kNcSlot = 1;

// The reason the day's refused requests carry: the controller cannot take
// the telegram's content.
inline constexpr unsigned kRefusalReason = 0x12;
// Files of the sample's controller that an engineer brings into a new
// controller folder before the initialisation.
inline constexpr const char* kEngineeringFiles[] = {
    "Pruefen.script", "k4_v5_22a.script", "d_k4qp7.prm", "d_qp7.dlg", "d_qp7.stx",
    "e_k4qp7.prm",    "e_qp7.dlg",        "e_qp7.stx",   "ku.def",    "kurven.kuv"};

// What the user's configuration holds at the end of the day.
// The viewer's settings hold the recording it opened among its recent files;
// tarvos32's hold the project the data fetch made. The terminal program ran
// hidden only (lent the port for the bus table, and for the firmware
// checks), so it wrote no settings of its own.
inline const std::vector<std::string> kUserConfigFiles = {
    "Zandrel Duridiraze/TARVOS.ini", "Zandrel/Kurvana/V1.0.ini", "Zandrel/Suite/.program/TARVOS.ini",
    "Zandrel/Suite/TARVOS.ini"};

inline constexpr const char* kProjectName = "INBETRIEB";
inline constexpr const char* kSerialFolder = "ACHSE1";
inline constexpr const char* kCanFolder = "ACHSE2";
inline constexpr std::uint8_t kCanNode = 2;  // the CAN controller's node number
inline constexpr const char* kControllerType = "KVX40";
inline constexpr const char* kFirmware = "5_22";
// The firmware the controller is said to run before the conversion moves its
// folder to kFirmware, the newest of the program folder.
inline constexpr const char* kOlderFirmware = "5_07";
inline constexpr const char* kLanguage = "e_";

}  // namespace scenario
