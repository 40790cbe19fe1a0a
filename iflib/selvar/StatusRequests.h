#pragma once
// Single-telegram requests: status, identification, baud-rate change,
// software reset, firmware-monitor command, current NC line, and the
// presence check. Each is a two-phase builder: build 0 returns the buffer
// size, build 1 fills the request and returns 0 or an error code.

#include <string>

#include "iflib/contract/ProtoRequest.h"

namespace iflib::selvar {

int StatusHolenS(ProtoRequest* request, int build);
int ProjektKennungHolenS(ProtoRequest* request, int build);
int SetzeBaudrateS(const std::string& baudRate, char mode, ProtoRequest* request, int build);
int SoftwareResetS(ProtoRequest* request, int build);
int MonitorKommandoAusfuehrenS(const std::string& command, ProtoRequest* request, int build);
int HoleAktuelleNCZeileS(int axis, ProtoRequest* request, int build);
int PruefenObSteuerungVorhanden(ProtoRequest* request, int build);

}  // namespace iflib::selvar
