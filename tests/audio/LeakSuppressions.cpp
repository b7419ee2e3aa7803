// libsndfile leaks the Vorbis stream information it set up when it gives up on a file that is
// cut short after its headers (the broken-file tests make one). That memory belongs to the
// decoding libraries, not to the game; the leak checker is told to let exactly that one pass.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:vorbis_info_init\n";
}
