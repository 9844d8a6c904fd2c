// Starts a program from an argument vector, feeds its standard input and captures what it
// prints, so that tests can drive the real executables.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace test_support {

struct run_options {
  std::vector<std::string> argv;        // argv[0] is the program's path
  std::vector<std::string> env;         // the whole environment, as KEY=VALUE
  std::string cwd;                      // empty: the test's own working directory
  std::string stdin_text;               // in a pipe that closes after it; must fit the pipe
  bool no_words = false;                // start the program with an empty argument vector
  bool remove_cwd_before_exec = false;  // remove `cwd` once the child is in it, before exec
  // Runs in the child once its standard descriptors are in place, just before exec: for what
  // a program can inherit (closed descriptors, signal dispositions, limits).
  std::function<void()> in_child;
};

struct run_result {
  int exit_status = -1;  // -1 when a signal ended the program
  int signal = 0;
  std::string out;
  std::string err;
};

/// Runs the program in a session of its own, so that it has no controlling terminal.
run_result run(const run_options& options);

/// The argument vector that runs `argv` as the unprivileged user nobody.
std::vector<std::string> as_nobody(std::vector<std::string> argv);

/// The environment of a desktop session with no dialog program but what `bin_dir` holds.
std::vector<std::string> desktop_env(const std::string& bin_dir);

/// An environment with neither display nor dialog program.
std::vector<std::string> bare_env();

}  // namespace test_support
