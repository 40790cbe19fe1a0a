#pragma once
// What the file helpers need beyond platform::fs: the read-only attribute
// (the owner's write bit stands for it), removing one empty folder, and the
// modification time. Paths are native ('/').

#include <string>

namespace shell::model {

bool isReadOnly(const std::string& path);
// Gives the owner write permission back; 0 or a Windows error code.
int clearReadOnly(const std::string& path);
int setReadOnly(const std::string& path);
// rmdir: 0 or a Windows error code (145 when the folder is not empty).
int removeEmptyFolder(const std::string& path);
// Modification time in seconds since the epoch; false when unreadable.
bool modificationTime(const std::string& path, long long& seconds);
bool isSymbolicLink(const std::string& path);

}  // namespace shell::model
