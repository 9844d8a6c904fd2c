// How the library reads what a dialog program prints: only while the program itself runs, so
// that a child it leaves behind holding its output cannot hold the caller up, and only as
// much as an answer needs, however much it prints.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <string>

#include "dialog_probe.h"
#include "files.h"

namespace tinyfd_tests {
namespace {

// A zenity that leaves a sleeper holding its standard output, records the sleeper's pid in
// `pid_file`, then answers with `answer` and status 0.
std::string leaving_a_sleeper(const std::string& pid_file, const std::string& answer) {
  return "#!/bin/sh\n/bin/sleep 120 &\necho $! > '" + pid_file + "'\nprintf '%s\\n' '" + answer +
         "'\nexit 0\n";
}

// Whether `pid` names a live (not zombie) process.
bool is_running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const size_t name_end = line.rfind(')');
  return name_end != std::string::npos && line.size() > name_end + 2 && line[name_end + 2] != 'Z';
}

TEST(dialog_output, reading_stops_when_the_program_ends_though_its_child_holds_the_pipe) {
  const struct {
    const char* name;
    std::vector<std::string> call;
    bool opens_file;
  } cases[] = {
      {"yes/no box", message_box_call("T", "M", "yesno", "error"), false},
      {"open-file dialog", open_file_call("T", "", true, "", 0, {}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const dialog_setup setup({});
    const std::string chosen = setup.dir / "chosen.bin";
    const std::string pid_file = setup.dir / "sleeper";
    test_support::write_file(chosen, "picture");
    test_support::write_file(setup.bin + "/zenity", leaving_a_sleeper(pid_file, chosen), 0755);

    const auto result = run_probe(c.call, setup.desktop_env());

    const pid_t sleeper = std::stoi(test_support::read_file(pid_file));
    // Still there: the library did not wait for the pipe to close.
    EXPECT_TRUE(is_running(sleeper));
    kill(sleeper, SIGKILL);
    EXPECT_EQ(result.out, c.opens_file ? path_answer(chosen) : int_answer(1));
    EXPECT_EQ(result.err, "");
  }
}

// 300 MB printed: the largest process of the run (the probe) stays far below that. An answer
// longer than the library keeps counts as no answer, rather than being cut at a random place.
TEST(dialog_output, what_the_program_prints_is_kept_only_as_far_as_the_answer_needs) {
  const struct {
    const char* name;
    std::vector<std::string> call;
    std::string answer;
  } cases[] = {
      {"info box", message_box_call("T", "M", "ok", "info"), int_answer(1)},
      {"yes/no box", message_box_call("T", "M", "yesno", "error"), int_answer(1)},
      {"open-file dialog", open_file_call("T", "", true, "", 0, {}), path_answer(std::nullopt)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const dialog_setup setup({});
    const std::string chosen = setup.dir / "chosen.bin";
    test_support::write_file(chosen, "picture");
    test_support::write_file(setup.bin + "/zenity",
                             "#!/bin/sh\necho '" + chosen +
                                 "'\n/usr/bin/head -c 300000000 /dev/zero | /usr/bin/tr '\\0' "
                                 "'\\n'\nexit 0\n",
                             0755);

    const auto result = run_probe(c.call, setup.desktop_env());

    EXPECT_EQ(result.out, c.answer);
    EXPECT_EQ(result.err, "");
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 100 * 1024) << "peak resident size in KiB";
  }
}

}  // namespace
}  // namespace tinyfd_tests
