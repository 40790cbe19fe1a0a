#pragma once
// An NC program as the editor holds it and as it is stored: Windows-1252
// bytes with CR LF line ends on disk, UTF-8 with '\n' in the editor. Every
// byte survives the round trip; a lone CR or LF is a line end and is stored
// as CR LF. Also the names of a program's companion files.

#include <string>
#include <string_view>

namespace nc {

// The stored bytes as editor text: line ends (CR LF, lone CR, lone LF) become '\n'.
std::string programToEditorText(std::string_view bytes);
// The editor text as stored bytes: '\n' becomes CR LF; a final line end is
// written only when the text has one.
std::string editorTextToProgram(std::string_view utf8);

// path with the three characters after its last '.' replaced by extension
// ("cod", "sdf"); empty when the text after the last '.' is not exactly
// three characters long.
std::string companionPath(const std::string& path, std::string_view extension);

}  // namespace nc
