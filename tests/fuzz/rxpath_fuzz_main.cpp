/*
 * libFuzzer entry points: each input goes to fuzzReceivePath, and -max_len defaults to
 * RxPathFuzzMaxInput unless given.
 */
#include "fuzzmaxlen.h"
#include "rxpath_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzReceivePath(data, size);
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    defaultMaxLen(argc, argv, RxPathFuzzMaxInput);
    return 0;
}
