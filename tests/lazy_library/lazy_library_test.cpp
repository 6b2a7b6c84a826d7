#include "lazy_library.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lazy_library {
namespace {

TEST(LazyLibraryTest, BindsAFunctionThatCallsThrough) {
  LazyLibrary library("libm.so.6");
  decltype(&::hypot) hypot_function = nullptr;
  library.Bind(hypot_function, "hypot");
  ASSERT_TRUE(library.loaded());
  EXPECT_EQ(library.error(), "");
  ASSERT_NE(hypot_function, nullptr);
  EXPECT_DOUBLE_EQ(hypot_function(3.0, 4.0), 5.0);
}

TEST(LazyLibraryTest, AMissingLibraryIsNamedAndBindsNothing) {
  LazyLibrary library("libcantiva-no-such-library.so.1");
  decltype(&::hypot) hypot_function = &::hypot;
  library.Bind(hypot_function, "hypot");
  EXPECT_FALSE(library.loaded());
  EXPECT_EQ(hypot_function, nullptr);
  EXPECT_EQ(library.error().rfind("cannot load libcantiva-no-such-library.so.1: ", 0), 0U)
      << library.error();
}

TEST(LazyLibraryTest, AMissingFunctionIsTheFirstErrorAndLeavesItsSlotNull) {
  LazyLibrary library("libm.so.6");
  decltype(&::hypot) missing = &::hypot;
  decltype(&::hypot) other_missing = nullptr;
  decltype(&::hypot) present = nullptr;
  library.Bind(missing, "cantiva_no_such_function");
  library.Bind(other_missing, "cantiva_other_missing");
  library.Bind(present, "hypot");
  EXPECT_EQ(missing, nullptr);
  EXPECT_NE(present, nullptr);
  EXPECT_EQ(library.error(), "libm.so.6 has no function cantiva_no_such_function");
}

}  // namespace
}  // namespace lazy_library
