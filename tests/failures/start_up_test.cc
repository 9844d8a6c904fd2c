// Start-up: the start directory it records and its move into the directory of the running
// executable. Each case runs in a death-test child, since start-up changes the working
// directory of the process.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "batch.h"
#include "binary_files.h"
#include "failures.h"
#include "files.h"
#include "temp_directory.h"

namespace {

using test_support::current_directory;
using test_support::real_path;
using testing::ExitedWithCode;
using testing::HasSubstr;

/// Ends the child with what start-up left: both directories on standard error, the
/// pending error as exit status.
[[noreturn]] void report_start_up() {
  std::fprintf(stderr, "start directory: [%s]\nworking directory: [%s]\n",
               start_directory().c_str(), current_directory().c_str());
  std::_Exit(pending_error());
}

std::string start_up_report(const std::string& start, const std::string& working) {
  return "start directory: [" + start + "]\nworking directory: [" + working + "]\n";
}

const std::string executable_directory = real_path(TEST_EXECUTABLE_DIR);

/// Removes `depth` directories named `name`, each inside the one before, from `parent` on,
/// through descriptors, since their whole path may be too long for the system.
void remove_nested(int parent, const std::string& name, int depth) {
  const int directory = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return;
  if (depth > 1) remove_nested(directory, name, depth - 1);
  close(directory);
  unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

TEST(start_up, records_the_working_directory_and_enters_the_executables_directory) {
  test_support::temp_directory dir;
  ASSERT_FALSE(executable_directory.empty());
  EXPECT_EXIT(
      {
        if (chdir(dir.path().c_str()) != 0) std::_Exit(99);
        start_up();
        report_start_up();
      },
      ExitedWithCode(0), HasSubstr(start_up_report(real_path(dir.path()), executable_directory)));
}

TEST(start_up, records_a_working_directory_of_any_length) {
  test_support::temp_directory dir;
  const std::string name(200, 'd');
  const int depth = 25;  // over 5000 bytes in all, more than the system's path limit
  std::string start = real_path(dir.path());
  for (int level = 0; level < depth; ++level) start += "/" + name;
  EXPECT_EXIT(
      {
        if (chdir(dir.path().c_str()) != 0) std::_Exit(99);
        for (int level = 0; level < depth; ++level) {
          if (mkdir(name.c_str(), 0700) != 0 || chdir(name.c_str()) != 0) std::_Exit(99);
        }
        start_up();
        report_start_up();
      },
      ExitedWithCode(0), HasSubstr(start_up_report(start, executable_directory)));
  const int top = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  remove_nested(top, name, depth);
  close(top);
}

TEST(start_up, in_a_removed_directory_leaves_51_and_an_empty_start_directory) {
  test_support::temp_directory dir;
  const std::string gone = dir / "gone";
  EXPECT_EXIT(
      {
        if (mkdir(gone.c_str(), 0700) != 0 || chdir(gone.c_str()) != 0 || rmdir(gone.c_str()) != 0)
          std::_Exit(99);
        start_up();
        report_start_up();
      },
      ExitedWithCode(51), HasSubstr(start_up_report("", executable_directory)));
}

TEST(start_up, keeps_a_backslash_of_the_start_directory_that_the_file_system_sees_as_a_slash) {
  test_support::temp_directory dir;
  ASSERT_EQ(mkdir((dir / "a\\b").c_str(), 0700), 0);
  const std::string start = real_path(dir.path()) + "/a\\b";
  EXPECT_EXIT(
      {
        if (chdir(start.c_str()) != 0) std::_Exit(99);
        start_up();
        std::fprintf(stderr, "file system path: [%s]\n",
                     to_file_system_path(start_directory()).c_str());
        report_start_up();
      },
      ExitedWithCode(0),
      HasSubstr("file system path: [" + real_path(dir.path()) + "/a/b]\n" +
                start_up_report(start, executable_directory)));
}

}  // namespace
