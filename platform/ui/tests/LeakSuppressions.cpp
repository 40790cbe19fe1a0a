// In sanitizer builds: the display connection's libraries (fontconfig under
// Qt's font database, the D-Bus library under the platform plugins) keep
// caches for the life of the process that they never free; they are not ours
// to report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
