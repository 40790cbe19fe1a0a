#pragma once
// The R-parameter definitions that a compile or the program check found,
// taken over into a program's working definition table: a definition the
// table lacks is made from its kind's template, one whose kind changed is
// made anew, and a definition that an earlier take-over made and that the
// program no longer has is removed. Definitions entered by hand stay.

#include <functional>
#include <string>

class CParamDefTabelle;

namespace nc {

class NcSyntaxDefinition;

namespace TakeOver {
inline constexpr int kUnchanged = 0;
inline constexpr int kKindChanged = 1;  // an existing definition changed its kind
inline constexpr int kAdded = 2;        // a definition was added
inline constexpr int kRemovedOnly = 3;  // definitions were only removed
inline constexpr int kAddFailed = -1;   // adding a definition failed
}  // namespace TakeOver

// The compiler's mark of a record: made by a take-over, or by hand.
inline constexpr char kMadeByCompiler = '1';

// The definitions map of syntax into table; addFailed is told of every
// definition that could not be added. The result of the last change noted
// (TakeOver codes).
int TakeOverDefinitions(const NcSyntaxDefinition& syntax, CParamDefTabelle& table,
                        const std::function<void(const std::string& name)>& addFailed);

}  // namespace nc
