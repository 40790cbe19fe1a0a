#pragma once
// Requests of the start-up initialisation: start and end of the
// initialisation, the fault-dialog texts, the process mask and the project
// identification. The text file requests read the files the caller names.

#include <string>

#include "iflib/contract/ProtoRequest.h"

namespace iflib::selvar {

int StartEndeInitS(int startFlag, int digit, ProtoRequest* request, int build);
int SendeStoermDialogmS(const std::string& path, ProtoRequest* request, int build);
int ProjektKennungSendenS(const std::string& p, const std::string& t, const std::string& n,
                          ProtoRequest* request, int build);
int SendeProzessMaskeS(const std::string& path, ProtoRequest* request, int build);

// The older build: one identification text; the start telegram with 10000 ms.
int ProjektKennungSendenOld(const std::string& text, ProtoRequest* request, int build);
int StartEndeInitOld(int startFlag, int digit, ProtoRequest* request, int build);

}  // namespace iflib::selvar
