// Each test here starts the program as main does, and a process holds one application object
// only: a second test in one process would wait for ever inside the first one's leftovers. A
// second test is stopped at once, saying why, rather than left to run into its time limit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

class OneTestPerProcess : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override {
        if (++started > 1) {
            std::fprintf(stderr,
                         "%s.%s is the second test of this process; each needs a process of its own: give "
                         "programstart_tests as many shards as it has tests (tests/app/CMakeLists.txt)\n",
                         test.test_suite_name(), test.name());
            std::fflush(stderr);
            std::_Exit(1);
        }
    }
    int started = 0;
};

// Before main runs the tests.
const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new OneTestPerProcess);
    return true;
}();

} // namespace
