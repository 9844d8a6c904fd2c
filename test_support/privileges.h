// Tests that need root, to hand files to nobody or to run a program as nobody: they skip
// under another user, since permission bits would then not count as the test means them,
// and fail instead under CI=true, where every test must run. And the drop to nobody itself.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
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

/// Makes the calling process the unprivileged user nobody, so that permission bits count;
/// ends it with status 100 when that fails. For death-test children only.
inline void drop_to_nobody() {
  constexpr unsigned nobody = 65534;
  if (geteuid() != 0) return;  // already unprivileged
  if (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
      setresuid(nobody, nobody, nobody) != 0) {
    std::fputs("cannot become nobody\n", stderr);
    std::_Exit(100);
  }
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
