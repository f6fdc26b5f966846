#include <QtGlobal>

#include "fuzzmaxlen.h"
#include "kryl_fuzz.h"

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
