// Tests that need root, to hand files to nobody or to run a program as nobody: they skip
// under another user, since permission bits would then not count as the test means them,
// and fail instead under CI=true, where every test must run.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace test_support {

inline bool running_as_root() {
  return geteuid() == 0;
}

/// Whether the environment variable CI is "true".
inline bool running_under_ci() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace test_support

/// Put first in a test or in its fixture's SetUp; it returns from that function when the
/// test cannot run.
#define SKIP_UNLESS_ROOT()                                                        \
  do {                                                                            \
    if (!test_support::running_as_root()) {                                       \
      if (test_support::running_under_ci()) {                                     \
        FAIL() << "needs root to run the permission case as nobody, and CI=true " \
                  "forbids skipping";                                             \
      }                                                                           \
      GTEST_SKIP() << "needs root to run the permission case as nobody";          \
    }                                                                             \
  } while (false)
