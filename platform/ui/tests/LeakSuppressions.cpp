// Fontconfig and the session bus library keep caches for the life of the
// process that Qt never frees; they are not ours to report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
