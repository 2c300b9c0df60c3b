// GIO keeps the shared MIME database it read for the type names until the
// process ends; the leak checker would report it. The program's own objects
using namespace kvx;

// are still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libgio-2.0\nleak:libglib-2.0\n"; }
