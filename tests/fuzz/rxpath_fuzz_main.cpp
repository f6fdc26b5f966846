#include <cstring>
#include <string>

#include "rxpath_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzReceivePath(data, size);
}

// Inputs as long as the target reads, unless the command line says otherwise: libFuzzer
// would otherwise stop at its largest seed.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; i++) {
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) {
            return 0;
        }
    }
    static std::string flag = "-max_len=" + std::to_string(RxPathFuzzMaxInput);
    static char** args = new char*[*argc + 2];
    for (int i = 0; i < *argc; i++) {
        args[i] = (*argv)[i];
    }
    args[*argc] = &flag[0];
    args[*argc + 1] = nullptr;
    ++*argc;
    *argv = args;
    return 0;
}
