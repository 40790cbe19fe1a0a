#pragma once
// The compiler's lines as trace packets to an outside trace window found by
// its title. Only a receiver of the same user can listen there; without one
// nothing is sent.

#include <string>

namespace nc {

// Whether a trace window listens now.
bool CompileTraceWindowExists();
// Sends text when the trace window exists; true when it was delivered.
bool SendCompileTrace(const std::string& text);

}  // namespace nc
