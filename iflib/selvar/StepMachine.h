#pragma once
// The serial line discipline as step functions: poll the station, send one
// telegram, take ACK / NAK + reason / the reply, poll again for every
// further telegram. Exported as "_Protokoll@12" and "_PruefenProtokoll@12".

#include "iflib/contract/ProtoHostServices.h"

namespace iflib::selvar {

// States the step functions return and receive back.
namespace StepState {
inline constexpr int kSendTelegram = 4;  // presence check: kPresenceAck
inline constexpr int kAwaitAck = 5;
inline constexpr int kReceiveReply = 6;
inline constexpr int kReceiveRest = 7;
inline constexpr int kFinalAck = 8;
inline constexpr int kNakReason = 9;
inline constexpr int kNextBlock = 10;
inline constexpr int kWait = 11;
}  // namespace StepState

// Step function of every ordinary serial request.
int Protokoll(void* host, const ProtoHostServices* services, int event);

// Step function of the presence check: poll only, ACK -> 1, silence -> 0.
int PruefenProtokoll(void* host, const ProtoHostServices* services, int event);

}  // namespace iflib::selvar
