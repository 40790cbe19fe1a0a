#pragma once
// Sessions of the transports are numbered over the whole process, so that a
// data message of one transport's earlier session never matches a later
// session of any transport.

#include "platform/msg/MsgTypes.h"

namespace ctrllink {

platform::msg::WParam NextTransportSession();

}  // namespace ctrllink
