#ifndef TESTS_FUZZMAXLEN_H
#define TESTS_FUZZMAXLEN_H

#include <cstddef>
#include <cstring>
#include <string>

// Inputs as long as the target reads, unless the command line says otherwise: libFuzzer
// would otherwise stop at its largest seed. For LLVMFuzzerInitialize.
inline void defaultMaxLen(int* argc, char*** argv, size_t maxLen) {
    for (int i = 1; i < *argc; i++) {
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) {
            return;
        }
    }
    static std::string flag = "-max_len=" + std::to_string(maxLen);
    static char** args = new char*[*argc + 2];
    for (int i = 0; i < *argc; i++) {
        args[i] = (*argv)[i];
    }
    args[*argc] = &flag[0];
    args[*argc + 1] = nullptr;
    ++*argc;
    *argv = args;
}

#endif
