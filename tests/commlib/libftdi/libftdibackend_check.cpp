#include <gtest/gtest.h>
TEST(LibFtdiBackend, Placeholder) {}
