#pragma once
// Copies the open project's own files and its controllers' folder files
// (not their sub-folders) into another folder.

#include <string>

namespace shell::model {

class CProjKonfig;

// target with a trailing separator. 0; 1/-1 the target could not be created;
// -2 copying the project files failed; -4 selecting a controller failed (or
// its folder name is not a plain name); -5 a controller target folder could
// not be created; -6 a controller folder had no file or its copy failed.
int CopyProjectFiles(CProjKonfig& konfig, const std::string& target);

}  // namespace shell::model
