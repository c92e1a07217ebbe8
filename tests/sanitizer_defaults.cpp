// Linked into every test executable. The CLN library behind GiNaC keeps allocations from
// its static initialisers until exit; they are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libcln.so\nleak:libginac.so\n"; }

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
