#pragma once
// A controller's identification in readable form: one line per item
// ("@" + key letter + value) with a label from section [Information] of the
// interface library's text file. The label's key is "@" and the letter, with
// a full stop after a lower-case letter, so that "a" and "A" (which an INI
// section does not tell apart) get keys of their own; a missing label shows
// the key itself.

#include <string>
#include <string_view>

namespace ctrllink {

// Lines "label\tvalue\r\n", in the items' order; texts stay Windows-1252.
std::string InformationText(std::string_view identification, const std::string& textFile);

}  // namespace ctrllink
