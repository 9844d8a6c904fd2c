// What a program can inherit from whoever starts it: closed standard descriptors, a closed
// output pipe, a file-size limit, a start directory too long for one system call and a tight
// address-space limit. None of them may end a run by a signal, harm the input or change the
// exit status from 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "files.h"
#include "program_run.h"
#include "raster.h"

namespace end_to_end {
namespace {

class inherited : public program_run, public testing::WithParamInterface<program_case> {
 protected:
  void SetUp() override { program = GetParam().program; }
};

struct closed_descriptors_case {
  const char* name;         // cppcheck-suppress unusedStructMember ; the test names use it
  std::vector<int> closed;  // cppcheck-suppress unusedStructMember ; closed before the start
};

class closed_descriptors
    : public program_run,
      public testing::WithParamInterface<std::tuple<program_case, closed_descriptors_case>> {};

TEST_P(closed_descriptors, leave_the_input_unchanged_and_the_output_right) {
  const program_case& c = std::get<0>(GetParam());
  program = c.program;
  const std::string input = patterned_bytes(19200);
  write_file(in_work("photo.bin"), input);
  test_support::run_options options;
  options.argv = {program, "photo.bin"};
  const std::vector<int> to_close = std::get<1>(GetParam()).closed;
  options.in_child = [to_close] {
    for (const int descriptor : to_close) close(descriptor);
  };

  run_with(options);

  EXPECT_EQ(read_file(in_work("photo.bin")), input);
  EXPECT_EQ(read_file(in_work("photos2.BIN")), c.expected(input));
  EXPECT_EQ(boxes(), std::vector<box>{completion_box("photo.bin SHRUNKEN")});
}

const closed_descriptors_case closed_cases[] = {
    {"stdout", {1}},
    {"all_three", {0, 1, 2}},
};

INSTANTIATE_TEST_SUITE_P(programs, closed_descriptors,
                         testing::Combine(testing::ValuesIn(both_programs),
                                          testing::ValuesIn(closed_cases)),
                         [](const auto& info) {
                           std::string name = std::get<0>(info.param).name;
                           return name.append("_").append(std::get<1>(info.param).name);
                         });

TEST_P(inherited, a_closed_output_pipe_drops_the_console_lines_and_the_batch_goes_on) {
  for (const char* input : {"f1.bin", "f2.bin", "f3.bin"}) {
    write_file(in_work(input), patterned_bytes(19200));
  }
  test_support::run_options options;
  options.argv = {program, "f1.bin", "f2.bin", "f3.bin"};
  options.in_child = [] {
    int ends[2];
    if (pipe(ends) != 0) _exit(124);
    close(ends[0]);  // nobody will ever read
    dup2(ends[1], 1);
    close(ends[1]);
  };

  run_with(options);  // status 0, nothing on standard error

  EXPECT_EQ(boxes(), std::vector<box>{completion_box(" 3 SHRUNK")});
  for (const char* output : {"f1s2.BIN", "f2s2.BIN", "f3s2.BIN"}) {
    EXPECT_EQ(read_file(in_work(output)), GetParam().expected(patterned_bytes(19200))) << output;
  }
}

TEST_P(inherited, a_file_size_limit_refuses_writes_as_error_70_and_yes_goes_on) {
  write_file(in_work("one.bin"), patterned_bytes(19200));
  write_file(in_work("two.bin"), patterned_bytes(19200));
  answer(1, 0);  // Yes
  answer(2, 0);  // Yes
  test_support::run_options options;
  options.argv = {program, "one.bin", "two.bin"};
  options.in_child = [] {
    const rlimit limit{.rlim_cur = 1024, .rlim_max = 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(124);
  };

  const auto result = run_with(options);

  EXPECT_EQ(result.out, conversion_lines("ones2.BIN") + conversion_lines("twos2.BIN"));
  const box refused = error_box(70, "Permission denied", 121, GetParam().program_name);
  EXPECT_EQ(boxes(), (std::vector<box>{refused, refused, completion_box(" 2 SHRUNK")}));
  EXPECT_EQ(read_file(in_work("ones2.BIN")).size(), 1024U);
}

// A chain of directories whose path is over twice PATH_MAX, made and removed through
// descriptors, since no single call can name its deepest part.
class deep_directory {
 public:
  static constexpr int depth = 40;
  inline static const std::string name = std::string(240, 'd');

  explicit deep_directory(const std::string& root) : root_(root) {
    int parent = open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < depth && parent >= 0; ++level) {
      mkdirat(parent, name.c_str(), 0777);
      const int child = openat(parent, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      close(parent);
      parent = child;
    }
    deepest_ = parent;
  }
  ~deep_directory() {
    if (deepest_ >= 0) close(deepest_);
    remove_from(open(root_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC), 0);
  }
  deep_directory(const deep_directory&) = delete;
  deep_directory& operator=(const deep_directory&) = delete;

  std::string path() const {
    std::string path = root_;
    for (int level = 0; level < depth; ++level) path.append("/").append(name);
    return path;
  }
  void write(const std::string& file, const std::string& bytes) const {
    const int descriptor = openat(deepest_, file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::write(descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(descriptor);
  }
  std::string read(const std::string& file) const {
    std::string bytes;
    const int descriptor = openat(deepest_, file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return "(missing)";
    char buffer[65536];
    for (ssize_t n; (n = ::read(descriptor, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    close(descriptor);
    return bytes;
  }

 private:
  /// Removes everything below `directory` at `level`, the files of the deepest one included.
  static void remove_from(int directory, int level) {
    if (directory < 0) return;
    if (level < depth) {
      remove_from(openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), level + 1);
      unlinkat(directory, name.c_str(), AT_REMOVEDIR);
    } else {
      for (const char* file : {"xy.bin", "xys2.BIN"}) unlinkat(directory, file, 0);
    }
    close(directory);
  }

  std::string root_;
  int deepest_ = -1;
};

TEST_P(inherited, a_start_directory_longer_than_path_max_is_entered_again) {
  const deep_directory deep(work.path());
  ASSERT_GT(deep.path().size(), 2U * PATH_MAX);
  deep.write("xy.bin", patterned_bytes(19200));
  test_support::run_options options;
  options.argv = {program, "xy.bin"};
  options.in_child = [] {
    for (int level = 0; level < deep_directory::depth; ++level) {
      if (chdir(deep_directory::name.c_str()) != 0) _exit(124);
    }
  };

  const auto result = run_with(options);

  EXPECT_EQ(result.out, conversion_lines("xys2.BIN"));
  EXPECT_EQ(boxes(), std::vector<box>{completion_box("xy.bin SHRUNKEN")});
  EXPECT_EQ(deep.read("xys2.BIN"), GetParam().expected(patterned_bytes(19200)));
}

// Under every address-space limit, from one too low to start the program at all to one that
// lets it finish, a run either never starts (the loader gives up with status 127) or ends
// with status 0 and nothing on standard error, with or without the "Critical Error #" box.
TEST_P(inherited, every_address_space_limit_ends_the_run_with_status_0_or_prevents_its_start) {
#ifdef SHRINKER_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit here allows";
#endif
  write_file(in_work("one.bin"), patterned_bytes(19200));
  constexpr rlim_t kib = 1024;
  bool converted = false;
  for (rlim_t limit = kib * 1024; limit <= kib * 1024 * 32 && !converted; limit += kib * 32) {
    test_support::run_options options;
    options.argv = {program, "one.bin"};
    options.in_child = [limit] {
      const rlimit address_space{.rlim_cur = limit, .rlim_max = limit};
      if (setrlimit(RLIMIT_AS, &address_space) != 0) _exit(124);
    };
    const auto result = start(options);
    const bool never_started = result.exit_status == 127 && result.out.empty();
    const bool ended_cleanly = result.exit_status == 0 && result.err.empty();
    ASSERT_TRUE(never_started || ended_cleanly)
        << "limit " << limit / kib << " KiB: status " << result.exit_status << ", signal "
        << result.signal << ", stderr: " << result.err;
    converted = result.out == conversion_lines("ones2.BIN");
  }
  EXPECT_TRUE(converted) << "no limit up to 32 MiB let the run finish";
}

INSTANTIATE_TEST_SUITE_P(programs, inherited, testing::ValuesIn(both_programs), program_case_name);

}  // namespace
}  // namespace end_to_end
