#include <QtGlobal>

#include "fuzzmaxlen.h"
#include "kryl_fuzz.h"

// Freed memory stays with the sanitizer's allocator instead of going back to the system every
// few seconds: each return is a page-table flush on every core and the pages fault back in at
// the next input, which took a quarter of this target's time. Detection is unchanged (the
// quarantine of freed blocks is not touched); options given in ASAN_OPTIONS still win.
extern "C" const char* __asan_default_options() {
    return "allocator_release_to_os_interval_ms=-1";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzKrylDocument(data, size);
}

// The reader's warnings (a refused value, a file not written) would print a line for most
// inputs and slow the run down; the fuzzer reports its findings itself.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    defaultMaxLen(argc, argv, KrylFuzzMaxInput);
    return 0;
}
