#pragma once
// NC program transfer: the compiled program (armoured text, sent as it is)
// and optionally its source archive (bytes, sent armoured), in blocks behind
// a header block 0xFF; blocks are numbered downwards to 0.

#include <string>

#include "iflib/contract/ProtoRequest.h"

namespace iflib::selvar {

int SendeNCProgrammZipS(const std::string& programPath, int archiveFlag, int sourceDigit,
                        const std::string& archivePath, int kind, ProtoRequest* request, int build);
// An empty archive path fetches the archive blocks without keeping them.
// The host's result: two 32-bit words (program file length, archive size).
// The files are replaced only when the whole transfer succeeded.
int HoleNCProgrammZipS(const std::string& programPath, const std::string& archivePath, int kind,
                       ProtoRequest* request, int build);
// The older build: no archive, blocks of 512 characters.
int SendeNCProgrammS(const std::string& programPath, int kind, ProtoRequest* request, int build);

}  // namespace iflib::selvar
