// In sanitizer builds: the display connection's libraries keep caches for
// the life of the process that they never free; they are not ours to report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
