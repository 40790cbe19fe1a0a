#pragma once
// The shapes of the interface library's request builders that the link's
// wrappers call, beyond those of the request contract: the builder's own
// arguments, then the request and `build`.

#include <cstdint>

#include "iflib/contract/ProtoBuilders.h"
#include "iflib/contract/ProtoRequest.h"

struct KurvenDaten;

namespace ctrllink {

using iflib::ProtoBuildNumber;  // (number, request, build)
using iflib::ProtoBuildPlain;   // (request, build)
// (mode, curves, count, request, build): curve send.
using BuildCurveSend = int (*)(int mode, KurvenDaten* curves, int count, iflib::ProtoRequest* request, int build);
// (table, length, option, request, build): bus table send.
using BuildTableSend = int (*)(const std::uint8_t* table, int length, int option, iflib::ProtoRequest* request,
                               int build);

}  // namespace ctrllink
