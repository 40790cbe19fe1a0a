// The floor of a command-line tool whose work needs modules of the program
// folder (the compiler module, a language library): a process that loads
// the named modules as the tool does, resolving every symbol at once, and
// ends. Exit code 0 when each one loaded, 1 otherwise.

#include <dlfcn.h>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (::dlopen(argv[i], RTLD_NOW | RTLD_LOCAL) == nullptr) return 1;
  return 0;
}
