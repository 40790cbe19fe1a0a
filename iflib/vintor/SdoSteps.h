#pragma once
// The step functions of the CANopen requests. Each runs one SDO exchange at
// a time with the request's node: it sends a frame, arms one frame from the
// node and waits in a state; the answer's state checks it and sends the next
// frame or ends the request. A read takes the node's answer in either SDO
// form, expedited (1 to 4 bytes) or segmented.

#include "iflib/contract/ProtoHostServices.h"

namespace iflib::vintor {

// Identification and value reads ("_Protokoll@12"): the start event runs
// the state the job names.
int Protokoll(void* host, const ProtoHostServices* services, int event);

// Value writes: one expedited download per record.
int ProtokollParameterWerteSenden(void* host, const ProtoHostServices* services, int event);

// Reset of the node (NMT), then the wait while it restarts.
int ProtokollSoftwareReset(void* host, const ProtoHostServices* services, int event);

// Presence check: object 0x1009 must read "LR-hS-2-2z"; silence is absence.
int PruefenProtokoll(void* host, const ProtoHostServices* services, int event);

}  // namespace iflib::vintor
