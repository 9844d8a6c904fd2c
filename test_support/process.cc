// Fork-and-exec runner for tests; both output pipes are drained together so that a chatty
// program cannot block on a full pipe.
#include "process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "child_setup.h"

namespace test_support {

run_result run(const run_options& options) {
  // Both pointer arrays are built before the fork, so the child has little left to do between fork
  // and exec.
  std::vector<char*> argv = c_strings(options.argv);
  std::vector<char*> envp = c_strings(options.env);
  std::vector<char*> no_words{nullptr};
  // An empty `argv` throws std::out_of_range here, before any pipe or child exists. A `no_words`
  // run needs the path in argv[0] too.
  const char* path = options.argv.at(0).c_str();
  const char* cwd = options.cwd.empty() ? nullptr : options.cwd.c_str();

  const int in = input_pipe(options.stdin_text);
  int out[2], err[2];
  make_pipe(out);
  make_pipe(err);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    setsid();
    // Setup failures end the child with statuses of their own: 126 for chdir, 125 for rmdir, 127
    // when execve returns. _exit keeps the child from flushing stdio buffers copied from the test.
    if (cwd != nullptr && chdir(cwd) != 0) _exit(126);
    // Leaves the program started in a directory that no longer exists.
    if (cwd != nullptr && options.remove_cwd_before_exec && rmdir(cwd) != 0) _exit(125);
    dup2(in, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    if (options.in_child) options.in_child();
    execve(path, options.no_words ? no_words.data() : argv.data(), envp.data());
    _exit(127);
  }
  // The parent must drop its copies of the write ends, or its reads would never meet end of file.
  close(in);
  close(out[1]);
  close(err[1]);

  run_result result;
  const int status = drain_and_wait(pid, {{out[0], &result.out}, {err[0], &result.err}});
  // A signalled program keeps `exit_status` at -1.
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

std::vector<std::string> as_nobody(std::vector<std::string> argv) {
  // "--" ends setpriv's own options, so a program argument starting with a dash passes through
  // untouched.
  std::vector<std::string> wrapped{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                   "--clear-groups", "--"};
  wrapped.insert(wrapped.end(), argv.begin(), argv.end());
  return wrapped;
}

std::vector<std::string> desktop_env(const std::string& bin_dir) {
  return {"PATH=" + bin_dir, "DISPLAY=:99", "HOME=/tmp", "LANG=C.UTF-8"};
}

std::vector<std::string> bare_env() {
  return {"PATH=/nonexistent", "HOME=/tmp", "LANG=C.UTF-8"};
}

}  // namespace test_support
