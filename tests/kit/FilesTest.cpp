#include <gtest/gtest.h>
#include "kit/Files.h"
TEST(Files, Placeholder) { EXPECT_FALSE(kit::Files::exists("/no/such/file")); }
