#pragma once
// Leaves in a folder what a process killed in the middle of a file set
// leaves there: the set runs in a child process, which ends at the step
// named as the write-step hook names them ("temp <name>", "journal",
// "rename <name>", "remove <name>"). "rename <first file>" leaves a set
// whose journal is whole and none of whose files took its name yet.

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/fs/Fs.h"

namespace suite::testing {

struct SetFile {
  std::string path;
  std::string bytes;
};

// True when the child ended at that step.
inline bool killSetAt(const std::string& step, const std::vector<SetFile>& files,
                      const std::vector<std::string>& removals = {}) {
  const pid_t child = ::fork();
  if (child == 0) {
    platform::fs::setWriteStepHook([&step](const std::string&, const std::string& at) {
      if (at == step) ::_exit(0);
      return 0;
    });
    std::vector<platform::fs::FileContent> contents;
    for (const SetFile& f : files) contents.push_back({f.path, f.bytes});
    platform::fs::writeAtomicAll(contents, nullptr, removals);
    ::_exit(1);
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace suite::testing
