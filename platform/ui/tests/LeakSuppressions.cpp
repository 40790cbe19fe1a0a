// Fontconfig keeps caches for the life of the process that Qt's font
// database never frees; they are not ours to report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
