// Replays the receive-path fuzzer's seed corpus on every run.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "rxpath_fuzz.h"
#include "support/boundedend.h"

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
        auto bytes = std::make_shared<std::vector<uint8_t>>((std::istreambuf_iterator<char>(file)),
                                                            std::istreambuf_iterator<char>());
        auto result = std::make_shared<int>(-1);
        // A parser that loops for ever fails here by name; the replay's dispatcher, which
        // the stuck replay keeps using, is then left to it.
        if (!endsWithin(EndBound, [bytes, result] { *result = fuzzReceivePath(bytes->data(), bytes->size()); })) {
            ADD_FAILURE() << name << ": the replay did not end within " << EndBound.count()
                          << " s, and the later tests are skipped";
            break;
        }
        EXPECT_EQ(*result, 0) << name;
        replayed++;
    }
    closedir(handle);
    EXPECT_GT(replayed, 0);
}
