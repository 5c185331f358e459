// fontconfig keeps a cache for the life of the process that Qt never frees;
// it is no leak of ours. LeakSanitizer asks the program for its suppressions.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
