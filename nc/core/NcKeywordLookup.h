#pragma once
// Finds a statement's keyword number in the keyword strings of a syntax
// definition. Entries of nc_b and nc_rb are whole keywords, entries of nc_sb
// prefixes. Only the first place at which a word occurs in a string is
// examined: it counts when it stands right behind "_" and three digits and
// the entry's text up to the next "_" equals the word.

#include <string_view>

namespace nc {

class NcSyntaxDefinition;

// text in upper case; kEmptyKeyword for an empty text; -1 when nothing matches.
int lookupKeyword(const NcSyntaxDefinition& definition, std::string_view text);

// The keyword number of word in one keyword string, or -1.
int findWholeKeyword(std::string_view keywords, std::string_view word);
// The number of the first entry of keywords that text starts with, or -1.
int findPrefixKeyword(std::string_view keywords, std::string_view text);

}  // namespace nc
