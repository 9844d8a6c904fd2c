// The prompts on the terminal, under a real pseudo-terminal that is the probe's controlling
// terminal, while its standard input, output and error are pipes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "child_setup.h"
#include "dialog_probe.h"
#include "files.h"

namespace tinyfd_tests {
namespace {

// Starts the probe in a child process attached to a fresh pseudo-terminal, types an answer ahead,
// and checks what the terminal showed, what the probe printed and how it exited. The tests build a
// dialog_setup with an empty program list, so the library finds no dialog program and falls back
// to asking on the terminal. run_on_terminal does the process work and returns a terminal_run. One
// test walks a table of typed answers, the other looks at how control bytes in the texts are
// displayed.
struct terminal_run {
  std::string screen;  // everything the terminal showed, echo included
  std::string out;
  std::string err;
  int exit_status = -1;
};

// Runs the probe with `call` on a fresh terminal on which `typed` has been typed. Its standard
// input is a pipe holding `stdin_text`, which the library must not read.
terminal_run run_on_terminal(const std::vector<std::string>& call,
                             const std::vector<std::string>& env, const std::string& cwd,
                             const std::string& typed, const std::string& stdin_text) {
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    throw std::runtime_error("openpty failed");
  }
  // Close-on-exec keeps both originals out of the probe; it gets the terminal only through
  // descriptor 3, set up below.
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  const int in = test_support::input_pipe(stdin_text);
  int out[2], err[2];
  test_support::make_pipe(out);
  test_support::make_pipe(err);

  // Both argument arrays are built before the fork, so the child only makes system calls until
  // execve.
  std::vector<std::string> argv{probe_path()};
  argv.insert(argv.end(), call.begin(), call.end());
  std::vector<char*> child_argv = test_support::c_strings(argv);
  std::vector<char*> child_env = test_support::c_strings(env);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Only a session leader without a controlling terminal can acquire one, so setsid must come
    // before TIOCSCTTY. Opening /dev/tty in the probe then reaches this terminal, although
    // descriptors 0 to 2 are pipes.
    setsid();
    if (ioctl(slave, TIOCSCTTY, 0) != 0) _exit(125);
    dup2(in, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // Descriptor 3 keeps the terminal open until the probe ends, so that the master reads
    // everything and then sees the end.
    if (slave == 3) {
      // dup2 of a descriptor onto itself does nothing and would leave close-on-exec set, so the
      // flag is cleared directly. In the other branch the copy made by dup2 starts without the
      // flag.
      fcntl(3, F_SETFD, 0);
    } else {
      dup2(slave, 3);
    }
    if (chdir(cwd.c_str()) != 0) _exit(126);
    execve(child_argv[0], child_argv.data(), child_env.data());
    // The codes 125, 126 and 127 tell apart a failed terminal, directory and exec step, and make
    // the exit status check fail.
    _exit(127);
  }
  // The child has its own copies by now. A slave or pipe write end left open here would keep the
  // reads below from ever reaching their end.
  close(slave);
  close(in);
  close(out[1]);
  close(err[1]);

  terminal_run run;
  // Typed ahead: the terminal keeps it until the library reads its line.
  if (write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
    throw std::runtime_error("cannot type");
  }
  // All three outputs are handed over together: reading one to its end first could leave the probe
  // blocked writing to another.
  const int status = test_support::drain_and_wait(
      pid, {{master, &run.screen}, {out[0], &run.out}, {err[0], &run.err}});
  // A probe killed by a signal has no exit code and is reported as -1.
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

struct prompt_case {
  const char* name;
  std::vector<std::string> call;
  // Must end in a line feed or be the end-of-file character, as the terminal hands over input by
  // whole lines.
  std::string typed;
  std::string answer;
  std::vector<std::string> shown;  // pieces the terminal must show
  bool display = true;             // a display is set, but no dialog program is on PATH
};

// For paths, "a|missing" is split at the bar and only "a" can be opened, so the answer is "a".
// With a single selection "a|b" stays one name, which does not exist, so there is no answer.
TEST(terminal_prompt, answers_come_from_the_terminal_only) {
  // Control-D on an empty line makes the terminal report end of input.
  const std::string eof = "\x04";
  const auto ok_box = message_box_call("Box title", "Box text", "ok", "info");
  const auto question = message_box_call("Question title", "Proceed?", "yesno", "question");
  const auto open_many = open_file_call("Pick files", "", true, "", 0, {});
  const auto open_one = open_file_call("Pick one", "", false, "", 0, {});
  const prompt_case cases[] = {
      {"ok dismissed by Enter", ok_box, "\n", int_answer(1), {"Box title", "Box text", "[Enter] "}},
      {"ok at end of input", ok_box, eof, int_answer(1), {"Box title", "Box text"}},
      {"ok without display", ok_box, "\n", int_answer(1), {"Box title"}, false},
      {"y", question, "y\n", int_answer(1), {"Question title", "Proceed?", "[y/n] "}},
      {"Y", question, "Y\n", int_answer(1), {"Question title"}},
      {"yes", question, "yes\n", int_answer(1), {"Question title"}},
      {"n", question, "n\n", int_answer(0), {"Question title"}},
      {"empty line", question, "\n", int_answer(0), {"Question title"}},
      {"other text", question, "sure\n", int_answer(0), {"Question title"}},
      {"end of input", question, eof, int_answer(0), {"Question title"}},
      {"y without display", question, "y\n", int_answer(1), {"Question title"}, false},
      {"several paths, one missing",
       open_many,
       "a|missing\n",
       path_answer("a"),
       {"Pick files", "separated by \"|\""}},
      {"several paths", open_many, "a|b\n", path_answer("a|b"), {"Pick files"}},
      {"only path missing", open_many, "missing\n", path_answer(std::nullopt), {"Pick files"}},
      {"empty line cancels", open_many, "\n", path_answer(std::nullopt), {"Pick files"}},
      {"end of input cancels", open_many, eof, path_answer(std::nullopt), {"Pick files"}},
      {"one path", open_one, "b\n", path_answer("b"), {"Pick one", "Path of the file"}},
      {"one path is not split", open_one, "a|b\n", path_answer(std::nullopt), {"Pick one"}},
      {"path without display", open_one, "a\n", path_answer("a"), {"Pick one"}, false},
  };
  for (const prompt_case& c : cases) {
    SCOPED_TRACE(c.name);
    const dialog_setup setup({});
    test_support::write_file(setup.dir / "a", "A");
    test_support::write_file(setup.dir / "b", "B");
    // Both environments must lead to the terminal: with a display the search of PATH finds
    // nothing, without one it is not made.
    const auto env = c.display ? setup.desktop_env() : setup.session_env();
    // The last argument is a decoy on standard input. Were it read, the "n" and "empty line" rows
    // would see "y" and answer 1.
    const auto run = run_on_terminal(c.call, env, setup.dir.path(), c.typed, "y\na\n");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, c.answer);
    EXPECT_EQ(run.err, "");
    for (const std::string& piece : c.shown) {
      EXPECT_NE(run.screen.find(piece), std::string::npos) << piece << " in " << run.screen;
    }
  }
}

TEST(terminal_prompt, control_bytes_in_texts_are_not_sent_to_the_terminal) {
  const dialog_setup setup({});
  // ESC, BEL and CR each become "?", and so does the two-byte character C2 9B as a whole. The
  // literal is split after \x9B because the hex escape would otherwise take in the following 5.
  const auto run = run_on_terminal(message_box_call("Title\x1b]0;renamed\x07",
                                                    "Clear\x1b[2J\r\xC2\x9B"
                                                    "5m done",
                                                    "ok", "info"),
                                   setup.session_env(), setup.dir.path(), "\n", "");
  EXPECT_EQ(run.out, int_answer(1));
  EXPECT_NE(run.screen.find("Title?]0;renamed?"), std::string::npos) << run.screen;
  EXPECT_NE(run.screen.find("Clear?[2J??5m done"), std::string::npos) << run.screen;
  EXPECT_EQ(run.screen.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace tinyfd_tests
