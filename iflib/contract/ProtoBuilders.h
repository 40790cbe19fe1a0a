#pragma once
// Shapes of the exported request builders: own arguments, then the request
// and `build` (0: return the buffer size; 1: fill the request). Text
// arguments are Windows-1252 byte strings.

#include <cstdint>
#include <string>
#include <vector>

#include "iflib/contract/ProtoRequest.h"

// Records the data requests read and fill (records/).
struct AufzeichnungsKanalDef;
struct AufzeichnungsVorgabe;
struct KurvenDaten;
struct ParamDefEintrag;
struct GleichlaufDaten;

namespace iflib {

// (request, build): status, identification, reset, presence check.
using ProtoBuildPlain = int (*)(ProtoRequest* request, int build);
// (text, request, build): monitor command.
using ProtoBuildText = int (*)(const std::string& text, ProtoRequest* request, int build);
// (text, character, request, build): baud-rate change.
using ProtoBuildTextChar = int (*)(const std::string& text, char c, ProtoRequest* request, int build);
// (number, request, build): current NC line of an axis.
using ProtoBuildNumber = int (*)(int number, ProtoRequest* request, int build);

using ProtoKanalListe = std::vector<AufzeichnungsKanalDef*>;
using ProtoRecordList = std::vector<ParamDefEintrag*>;

// "_ParameterLesenS@16", "_EAMerkerLesenS@16": note `build` before the register flag.
using ProtoBuildListRead = int (*)(const ProtoKanalListe& list, ProtoRequest* request, int build,
                                   int registerFlag);
// "_ParameterSchreibenS@20"
using ProtoBuildParameterWrite = int (*)(const AufzeichnungsKanalDef& entry, double value,
                                         ProtoRequest* request, int build);
// "_ParaListeSchreibenS@16"
using ProtoBuildListWrite = int (*)(const ProtoKanalListe& list, const std::vector<double>& values,
                                    ProtoRequest* request, int build);
// "_EAMerkerSchreibenS@16"
using ProtoBuildFlagWrite = int (*)(const AufzeichnungsKanalDef& entry, int setFlag, ProtoRequest* request,
                                    int build);
// "_SetzenEinAusSchalten@12"
using ProtoBuildFlag = int (*)(int flag, ProtoRequest* request, int build);
// "_SendeNCProgrammZipS@28": program path, archive flag, source digit, archive path, kind.
using ProtoBuildNcSendZip = int (*)(const std::string& programPath, int archiveFlag, int sourceDigit,
                                    const std::string& archivePath, int kind, ProtoRequest* request,
                                    int build);
// "_HoleNCProgrammZipS@20": program path, archive path (empty: none), kind.
using ProtoBuildNcFetchZip = int (*)(const std::string& programPath, const std::string& archivePath, int kind,
                                     ProtoRequest* request, int build);
// "_SendeNCProgrammS@16" (older build): program path, kind.
using ProtoBuildNcSend = int (*)(const std::string& programPath, int kind, ProtoRequest* request, int build);
// "_KurvenSendenS@20": mode, curve array, count.
using ProtoBuildCurveSend = int (*)(int mode, KurvenDaten* curves, int count, ProtoRequest* request,
                                    int build);
// "_IniAufzeichnungS@12"
using ProtoBuildRecordingSetup = int (*)(const AufzeichnungsVorgabe& setup, ProtoRequest* request, int build);
// "_RMWerteHolenS@24", "_RMWerteSendenS@24", "_RMDefSendenS@24" (older build):
// kind text, records, R-parameter file name, set.
using ProtoBuildRm = int (*)(const char* kind, const ProtoRecordList& records, const std::string& fileName,
                             int set, ProtoRequest* request, int build);
// "_RMDefSendenS@28": as above with the definition mode 0 to 3.
using ProtoBuildRmDefSend = int (*)(const char* kind, const ProtoRecordList& records,
                                    const std::string& fileName, int set, int mode, ProtoRequest* request,
                                    int build);
// "_RMDefHolenS@20": kind text, set, definition file path.
using ProtoBuildRmDefFetch = int (*)(const char* kind, int set, const std::string& path,
                                     ProtoRequest* request, int build);
// "_BustabelleSendenS@20": table bytes (controller image), length, wait option.
using ProtoBuildBusSend = int (*)(const std::uint8_t* table, int length, int waitOption,
                                  ProtoRequest* request, int build);
// "_GleichlaufEinstellungenSendenS@16": group, own bus address.
using ProtoBuildSyncSend = int (*)(const GleichlaufDaten& group, int ownAddress, ProtoRequest* request,
                                   int build);
// "_StartEndeInitS@16": start flag (low byte), digit value.
using ProtoBuildInit = int (*)(int startFlag, int digit, ProtoRequest* request, int build);
// "_ProjektKennungSendenS@20": texts P, T, N.
using ProtoBuildIdentSend = int (*)(const std::string& p, const std::string& t, const std::string& n,
                                    ProtoRequest* request, int build);
// Request results: the list reads take the list itself (parameters) or a
// word buffer (I/O flags, resultSize in words); curve reads the KurvenDaten
// array (resultSize curves); recording reads the AufzeichnungsErgebnis;
// the R/M value fetch the record list; the NC fetch two words; the
// definitions fetch one word; the bus table fetch bytes; the
// synchronous-run fetch one GleichlaufDaten.

}  // namespace iflib
