#pragma once
// Starting the companion programs for the selected controller: tarvini for an
// initialisation run or a firmware-version check, brixel for a firmware
// conversion whose result comes back as a packet. What is decided before a
// start and after a result; the window layer starts and waits.

#include <cstdint>
#include <string>
#include <vector>

namespace project::model {

class CProjKonfig;

inline constexpr const char* kInitProgram = "tarvini.exe";
inline constexpr const char* kConversionProgram = "brixel.exe";
inline constexpr const char* kInitRunOption = "/f:i";
inline constexpr const char* kFirmwareOption = "/f:f";
// dwData of brixel's result packet; the terminal program's packets carry others.
inline constexpr std::uint32_t kConversionResultPacket = 0x03834864;
// How often the wait dialog looks whether brixel has ended.
inline constexpr int kToolPollIntervalMs = 50;

namespace txt {
inline constexpr int kAttention = 16005;
inline constexpr int kControllerDataGo = 16080;
inline constexpr int kAskFirmwareCheck = 16048;
inline constexpr int kInitNotStarted = 16059;  // takes the system error code
inline constexpr int kAskInitRun = 16084;
inline constexpr int kConversionFailed = 16127;
inline constexpr int kConversionRunning = 16128;
inline constexpr int kConversionCaption = 16129;
inline constexpr int kConversionNotStarted = 16130;  // takes the system error code
// Our own: a conversion that did not complete, undone when the project opens
// (the controller folder), or kept for the user (the backup folder).
inline constexpr int kConversionUndone = 16193;     // %s: the controller folder
inline constexpr int kConversionNotUndone = 16194;  // %s: the backup folder
inline constexpr int kSyncAddressTwice = 16186;
inline constexpr int kSyncNotParticipant = 16187;
inline constexpr int kSyncNoParticipant = 16188;
}  // namespace txt

// The arguments after the program's name: "/p:" and the project file,
// "/n:" and the zero-based controller index, "/s:" and the language letter,
// then the last options. Each is one argument, so a path with blanks or
// quotes arrives unchanged.
std::vector<std::string> CompanionArguments(const std::string& projectFile, int controller,
                                            const std::string& languagePrefix,
                                            const std::vector<std::string>& lastOptions);
// "/h:" and the receiving handle in lower-case hexadecimal.
std::string HandleOption(std::uint32_t handle);

// Before an initialisation run of the current controller: 0 when it may
// start (also when its firmware has no synchronous run), else the text that
// says why not (16186, 16187 or 16188). The current controller stays current.
int CheckSyncRunBeforeInit(CProjKonfig& konfig);

// The result code of brixel's packet: the decimal value of its leading digits.
int ConversionResultCode(const std::string& text);

// After a converted controller: its versions read again from the project
// file, then its date identifier renewed; 0, -1 or -2.
int TakeConvertedController(CProjKonfig& konfig);

}  // namespace project::model
