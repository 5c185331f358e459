// Libraries under Qt that keep process-long caches and connections which they
// never free (fontconfig's cache, the D-Bus connection of the X11 platform);
// no leak of ours. LeakSanitizer asks the program for its suppressions.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libdbus-1\n"; }
