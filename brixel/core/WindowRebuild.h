#pragma once
// The window files of a controller folder after a conversion: the
// R-parameter window template of older generations from the conversion
// store, every axis's R-parameter window file rebuilt from the template and
// its definition file, and the machine-data windows of generation 7.

#include <string>

namespace brixel {

class CProjKonfig;

// [Version] "PC" of folder's "version.txt"; -1 when absent, else its number.
int GenerationOf(const std::string& folder);

// For konfig's current controller: folder is its controller folder and store
// the conversion store of its type (both ending in '/'); generation is the
// new data generation. A RebuildResult code.
int RebuildWindowFiles(const CProjKonfig& konfig, const std::string& folder, const std::string& store,
                       int generation);
// An RParamResult code.
int RebuildRParamWindows(const CProjKonfig& konfig, const std::string& folder);

}  // namespace brixel
