// The fixture of the end-to-end tests: one of the real programs started from a fresh working
// directory, with the fake dialog program installed as zenity, and what it showed read back.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "files.h"
#include "process.h"
#include "raster.h"
#include "temp_directory.h"

namespace end_to_end {

// The file and raster helpers every end-to-end test uses.
using test_support::expected_160x120;
using test_support::expected_70x90;
using test_support::file_exists;
using test_support::patterned_bytes;
using test_support::read_file;
using test_support::write_file;

inline const std::string program_160x120 = SHRINKER_160X120_PATH;
inline const std::string program_70x90 = SHRINKER_70X90_PATH;

/// One of the two programs, for tests run with each.
struct program_case {
  const char* name;                                   // the test name's part
  std::string program;                                // its path
  std::string program_name;                           // the name its error boxes give
  std::size_t output_size;                            // bytes it writes per input
  std::string (*expected)(const std::string& input);  // what it makes of `input`
};
void PrintTo(const program_case& c, std::ostream* out);

inline const program_case both_programs[] = {
    {"shrinker_160x120", program_160x120, "shrinker-160x120", 4800, expected_160x120},
    {"shrinker_70x90", program_70x90, "shrinker-70x90", 6300, expected_70x90},
};

/// The test name part of a case of both_programs.
std::string program_case_name(const testing::TestParamInfo<program_case>& info);

/// One start of the fake dialog program as the user would have seen it: the mode word
/// ("--info", "--error", "--question", "--file-selection") and its texts.
struct box {
  std::string kind;
  std::string title;
  std::string text;
  std::string icon;
  bool operator==(const box&) const = default;
};
void PrintTo(const box& shown, std::ostream* out);

/// The "NOT FOUND" box of `path`.
box not_found_box(const std::string& path);
/// The "CONVERSION COMPLETE" box with `text`.
box completion_box(const std::string& text);
/// The yes/no error box of error `number` with `error` as its text, reported at `step`
/// by the program started under the name `program_name`.
box error_box(int number, const std::string& error, int step,
              const std::string& program_name = "shrinker-160x120");

/// The six console lines of one conversion into `output_path`.
std::string conversion_lines(const std::string& output_path);
/// The first five of them: what a conversion prints before its first byte.
std::string conversion_start_lines(const std::string& output_path);

/// The user nobody, for whom permission bits count.
inline constexpr int nobody = 65534;

/// Writes `bytes` to `path` with `mode`, owned by nobody.
void write_nobody_file(const std::string& path, const std::string& bytes, mode_t mode = 0644);

/// Whether nobody may open `path` for reading, tried with a real open (head -c1).
bool nobody_can_read(const std::string& path);
/// Whether nobody may write to `path` (test -w).
bool nobody_can_write(const std::string& path);

class program_run : public testing::Test {
 protected:
  program_run();

  /// Runs `program` with `args` from the work directory, as root. Every run must end with
  /// status 0 and nothing on standard error.
  test_support::run_result run_program(const std::vector<std::string>& args);
  /// The same as the user nobody.
  test_support::run_result run_program_as_nobody(const std::vector<std::string>& args);
  /// Runs with `options` filled in: the desktop environment, the work directory when no
  /// other is given, and `program` as word 0 when no word is given.
  test_support::run_result run_with(test_support::run_options options);
  /// The same without the checks, for runs that may not even start.
  test_support::run_result start(test_support::run_options options);

  /// Puts copies of the program and of the fake dialog program into directories of their
  /// own that nobody may use; `program` then names the copy.
  void use_private_copies();

  /// Makes start `call` (from 1) of the fake answer with `status` and `out`.
  void answer(int call, int status, const std::string& out = "") const;

  /// Every start of the fake, as boxes.
  std::vector<box> boxes() const;
  /// The argument vectors of every start of the fake.
  std::vector<std::vector<std::string>> dialog_calls() const;

  /// Whether a file named "pwned" turned up anywhere the run could have made one.
  bool pwned_file_exists() const;

  std::string in_work(const std::string& name) const { return work / name; }

  test_support::temp_directory work;    // the start directory of every run
  test_support::temp_directory bin;     // PATH: the fake dialog program as zenity
  test_support::temp_directory record;  // what the fake records and answers
  test_support::temp_directory exe;     // the program's copy, once use_private_copies ran
  std::string program = program_160x120;
};

}  // namespace end_to_end
