// Runs the probe program, which calls the dialog library, in an environment a test sets up:
// a temporary directory holding fake dialog programs and what they record.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "process.h"
#include "temp_directory.h"

namespace tinyfd_tests {

/// A text argument of an entry point; nullopt stands for NULL.
using text = std::optional<std::string>;

/// The argument vectors of the dialog programs started, in order.
using call_list = std::vector<std::vector<std::string>>;

/// The probe's command line for tinyfd_messageBox.
std::vector<std::string> message_box_call(const text& title, const text& message, const text& type,
                                          const text& icon, int default_button = 1);

/// The probe's command line for tinyfd_openFileDialog; no patterns means a NULL array.
std::vector<std::string> open_file_call(const text& title, const text& default_path, bool multiple,
                                        const text& description, int count,
                                        const std::vector<text>& patterns);

/// What the probe prints for an integer answer.
std::string int_answer(int answer);

/// What the probe prints for a text answer; nullopt for NULL.
std::string path_answer(const text& answer);

/// The rich text in which kdialog shows a text literally, given that text with "&", "<" and
/// ">" already written as entities.
std::string kdialog_literal(const std::string& escaped);

/// What the fake dialog records as inherited when the library started it as it should: /dev/null
/// as standard input, no other descriptor, no signal ignored or blocked.
inline constexpr const char* clean_start =
    "stdin-devnull: yes\nfds: \nsignals ignored: 0000000000000000\n"
    "signals blocked: 0000000000000000\n";

/// A temporary directory with bin/ for dialog programs and calls/ for what they record,
/// both usable by the user nobody.
struct dialog_setup {
  test_support::temp_directory dir;
  std::string bin;
  std::string record;

  /// Installs the fake dialog program under each of `programs` in bin/.
  explicit dialog_setup(const std::vector<std::string>& programs);

  /// A desktop session's environment with bin/ as PATH, plus `extra` entries.
  std::vector<std::string> desktop_env(const std::vector<std::string>& extra = {}) const;

  /// bin/ as PATH and where the fakes record, with no display, plus `extra` entries.
  std::vector<std::string> session_env(const std::vector<std::string>& extra = {}) const;

  /// The argument vectors the fake programs were started with.
  call_list calls() const;

  /// Runs the probe with `call` in `env` from `cwd` as the unprivileged user nobody. The
  /// probe and the fake programs run as copies in the temporary directory, which nobody can
  /// reach wherever the build tree is.
  test_support::run_result run_probe_as_nobody(const std::vector<std::string>& call,
                                               const std::vector<std::string>& env,
                                               const std::string& cwd) const;

 private:
  std::vector<std::string> programs_;
};

/// Runs the probe with `call` in `env`, from the directory `cwd` (empty: the test's own).
test_support::run_result run_probe(const std::vector<std::string>& call,
                                   const std::vector<std::string>& env,
                                   const std::string& cwd = "");

/// The probe program's path.
std::string probe_path();

}  // namespace tinyfd_tests
