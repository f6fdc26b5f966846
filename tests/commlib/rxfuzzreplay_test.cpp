// Replays the receive-path fuzzer's seed corpus on every run.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rxpath_fuzz.h"

TEST(RxPathCorpus, ReplaysCleanly) {
    const std::string dir = RXPATH_CORPUS_DIR;
    DIR* handle = opendir(dir.c_str());
    ASSERT_NE(handle, nullptr) << dir;
    int replayed = 0;
    while (dirent* entry = readdir(handle)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        std::ifstream file(dir + "/" + name, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(fuzzReceivePath(bytes.data(), bytes.size()), 0) << name;
        replayed++;
    }
    closedir(handle);
    EXPECT_GT(replayed, 0);
}
