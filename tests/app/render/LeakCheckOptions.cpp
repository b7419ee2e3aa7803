// Mesa's software driver leaves dynamic thread-local storage that the leak checker's scan of
// thread-local roots trips over at exit (it crashes reading it, depending on how the process
// happens to be laid out). The GL tests are checked without those roots; what GLib and the
// dynamic loader hold only there (per-thread buffers, the loaded driver's bookkeeping) is then
// known not to be a leak.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libglib-2.0.so\nleak:ld-linux-x86-64.so\n"; }
