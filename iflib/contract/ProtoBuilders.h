#pragma once
// Shapes of the exported request builders: own arguments, then the request
// and `build` (0: return the buffer size; 1: fill the request). Text
// arguments are Windows-1252 byte strings.

#include <string>

#include "iflib/contract/ProtoRequest.h"

namespace iflib {

// (request, build): status, identification, reset, presence check.
using ProtoBuildPlain = int (*)(ProtoRequest* request, int build);
// (text, request, build): monitor command.
using ProtoBuildText = int (*)(const std::string& text, ProtoRequest* request, int build);
// (text, character, request, build): baud-rate change.
using ProtoBuildTextChar = int (*)(const std::string& text, char c, ProtoRequest* request,
                                   int build);
// (number, request, build): current NC line of an axis.
using ProtoBuildNumber = int (*)(int number, ProtoRequest* request, int build);

}  // namespace iflib
