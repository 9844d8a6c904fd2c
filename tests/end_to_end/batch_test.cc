// Batches through the real programs: the walk over the list, the per-file console lines and
// boxes, the output names as the file system sees them, and paths that are not found.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "files.h"
#include "program_run.h"
#include "raster.h"

namespace end_to_end {
namespace {

using batch = program_run;

/// The names in `directory`, sorted.
std::vector<std::string> directory_listing(const std::string& directory) {
  std::vector<std::string> names;
  std::transform(std::filesystem::directory_iterator(directory),
                 std::filesystem::directory_iterator(), std::back_inserter(names),
                 [](const auto& entry) { return entry.path().filename().string(); });
  // Directory iteration has no fixed order, so listings are sorted to be comparable with each
  // other.
  std::sort(names.begin(), names.end());
  return names;
}

// The program_case parameter decides which program runs, so a test on this fixture covers both
// programs.
class one_file : public program_run, public testing::WithParamInterface<program_case> {};

TEST_P(one_file, gives_six_lines_and_names_the_path_in_the_completion_box) {
  const program_case& c = GetParam();
  program = c.program;
  write_file(in_work("img.bin"), patterned_bytes(19200));

  const auto result = run_program({"img.bin"});

  // The console text is written out in full here, where the other tests build it with
  // conversion_lines.
  EXPECT_EQ(result.out, "\nWriting: \nimgs2.BIN\n\n WRITING IMAGE DATA\n CONVERSION COMPLETE\n");
  EXPECT_EQ(boxes(), std::vector<box>{completion_box("img.bin SHRUNKEN")});
  // The two programs write different amounts, so the expected size comes from the case.
  EXPECT_EQ(read_file(in_work("imgs2.BIN")).size(), c.output_size);
}

INSTANTIATE_TEST_SUITE_P(programs, one_file, testing::ValuesIn(both_programs), program_case_name);

TEST_F(batch, three_files_are_converted_in_order_and_counted) {
  write_file(in_work("one.bin"), patterned_bytes(100));
  write_file(in_work("two.bin"), patterned_bytes(200));
  write_file(in_work("three.bin"), patterned_bytes(300));

  const auto result = run_program({"one.bin", "two.bin", "three.bin"});

  EXPECT_EQ(result.out, conversion_lines("ones2.BIN") + conversion_lines("twos2.BIN") +
                            conversion_lines("threes2.BIN"));
  // With more than one path the completion box gives a count in place of the name.
  EXPECT_EQ(boxes(), std::vector<box>{completion_box(" 3 SHRUNK")});
  // Only even offsets 0 to 158 of the 200 bytes are used, since the second output row would start
  // at offset 320; the other 4,720 output bytes are 0. Offset 36 holds 7 * 36 + 3 = 255, so output
  // byte 18 is expected as 37.
  EXPECT_EQ(read_file(in_work("twos2.BIN")), expected_160x120(patterned_bytes(200)));
}

TEST_F(batch, a_missing_file_between_two_others_is_reported_and_still_counted) {
  write_file(in_work("one.bin"), patterned_bytes(100));
  write_file(in_work("three.bin"), patterned_bytes(300));

  const auto result = run_program({"one.bin", "missing.bin", "three.bin"});

  // The missing path adds just the empty line that shrink_file prints after its box.
  EXPECT_EQ(result.out, conversion_lines("ones2.BIN") + "\n" + conversion_lines("threes2.BIN"));
  // The count is that of the paths in the list, not of the files converted, hence 3 with two
  // outputs.
  EXPECT_EQ(boxes(), (std::vector<box>{not_found_box("missing.bin"), completion_box(" 3 SHRUNK")}));
  EXPECT_FALSE(file_exists(in_work("missings2.BIN")));
}

TEST_F(batch, a_single_missing_path_is_reported_then_named_in_the_completion_box) {
  const auto result = run_program({"missing.bin"});

  EXPECT_EQ(result.out, "\n");
  // The completion box follows even though nothing was converted, and it names the path as if it
  // had been.
  EXPECT_EQ(boxes(), (std::vector<box>{not_found_box("missing.bin"),
                                       completion_box("missing.bin SHRUNKEN")}));
  EXPECT_EQ(directory_listing(work.path()), std::vector<std::string>{});
}

TEST_F(batch, two_separators_in_a_row_give_an_empty_path_between_them) {
  write_file(in_work("a.bin"), patterned_bytes(100));
  write_file(in_work("b.bin"), patterned_bytes(200));

  // One argument can hold several paths: this one splits at "|" into "a.bin", an empty path and
  // "b.bin", which makes the count 3.
  const auto result = run_program({"a.bin||b.bin"});

  // The "." of "a.bin" and "b.bin" is at index 1, too early to cut, so the whole names are kept.
  EXPECT_EQ(result.out, conversion_lines("a.bins2.BIN") + "\n" + conversion_lines("b.bins2.BIN"));
  EXPECT_EQ(boxes(), (std::vector<box>{not_found_box(""), completion_box(" 3 SHRUNK")}));
}

TEST_F(batch, two_empty_arguments_are_two_empty_paths) {
  const auto result = run_program({"", ""});

  // Each empty path is not found and prints one empty line; no conversion lines appear.
  EXPECT_EQ(result.out, "\n\n");
  EXPECT_EQ(boxes(),
            (std::vector<box>{not_found_box(""), not_found_box(""), completion_box(" 2 SHRUNK")}));
}

TEST_F(batch, an_empty_last_argument_is_an_empty_last_path) {
  write_file(in_work("img.bin"), patterned_bytes(100));

  // The empty word after the last separator is a path of its own, so the count is 2 and the name
  // form of the completion box is not used.
  const auto result = run_program({"img.bin", ""});

  EXPECT_EQ(result.out, conversion_lines("imgs2.BIN") + "\n");
  EXPECT_EQ(boxes(), (std::vector<box>{not_found_box(""), completion_box(" 2 SHRUNK")}));
}

TEST_F(batch, a_later_input_with_the_same_output_name_overwrites_it_from_its_first_byte) {
  const std::string later_input(100, '\x42');
  write_file(in_work("img"), patterned_bytes(19200));
  // "img" has no "." and is kept whole, while "img." is cut at index 3, so both lead to
  // "imgs2.BIN".
  write_file(in_work("img."), later_input);

  const auto result = run_program({"img", "img."});

  EXPECT_EQ(result.out, conversion_lines("imgs2.BIN") + conversion_lines("imgs2.BIN"));
  EXPECT_EQ(boxes(), std::vector<box>{completion_box(" 2 SHRUNK")});
  // The later input gives 50 bytes of 0x42, from even offsets 0 to 98, and zeros after them. Bytes
  // left over from the longer first input would show among those zeros.
  EXPECT_EQ(read_file(in_work("imgs2.BIN")), expected_160x120(later_input));
}

TEST_F(batch, a_link_to_a_file_is_converted_under_the_links_own_name) {
  write_file(in_work("target.bin"), patterned_bytes(19200));
  // The relative target is resolved from the link's own directory, so it finds the file in the
  // work directory.
  ASSERT_EQ(symlink("target.bin", in_work("link.bin").c_str()), 0);

  const auto result = run_program({"link.bin"});

  EXPECT_EQ(result.out, conversion_lines("links2.BIN"));
  EXPECT_EQ(boxes(), std::vector<box>{completion_box("link.bin SHRUNKEN")});
  EXPECT_EQ(read_file(in_work("links2.BIN")), expected_160x120(patterned_bytes(19200)));
  // The output name comes from the path text, so the name of the link's target plays no part in
  // it.
  EXPECT_FALSE(file_exists(in_work("targets2.BIN")));
}

// The shown and the written output are separate fields because a path with "\" is printed as given
// but reaches the file system with "/".
struct output_name_case {
  const char* name;
  std::string argument;
  std::string directory;       // made in the work directory first, when not empty
  std::string input_file;      // where the input lies, from the work directory
  std::string shown_output;    // the output name on the console
  std::string written_output;  // where the output lands, from the work directory
};

// GoogleTest finds this function by argument-dependent lookup and prints the case's name in
// messages instead of the bytes of the struct.
void PrintTo(const output_name_case& c, std::ostream* out) {
  *out << c.name;
}

class output_name : public program_run, public testing::WithParamInterface<output_name_case> {};

TEST_P(output_name, is_formed_from_the_path_text_and_written_where_that_text_leads) {
  const output_name_case& c = GetParam();
  // The directory must exist before the input is written, because write_file creates the file but
  // not its parents.
  if (!c.directory.empty()) std::filesystem::create_directory(in_work(c.directory));
  write_file(in_work(c.input_file), patterned_bytes(19200));

  const auto result = run_program({c.argument});

  EXPECT_EQ(result.out, conversion_lines(c.shown_output));
  EXPECT_EQ(boxes(), std::vector<box>{completion_box(c.argument + " SHRUNKEN")});
  EXPECT_EQ(read_file(in_work(c.written_output)), expected_160x120(patterned_bytes(19200)));
  // Where the two names differ, no file may carry the shown name literally, with the backslash as
  // an ordinary character in it.
  if (c.shown_output != c.written_output) {
    EXPECT_FALSE(file_exists(in_work(c.shown_output)));
  }
}

// The last "." may lie outside the file name. "run.2/img" is cut at index 3 to "run", so the
// output lands beside the directory; "sub/../img" is cut at index 5 to "sub/.", so it lands inside
// "sub". Positions count bytes, not characters: the two-byte character puts the "." at index 2,
// just far enough to cut.
INSTANTIATE_TEST_SUITE_P(
    cases, output_name,
    testing::Values(output_name_case{"dot_in_a_directory_name", "run.2/img", "run.2", "run.2/img",
                                     "runs2.BIN", "runs2.BIN"},
                    output_name_case{"backslash_as_separator", "data\\img.bin", "data",
                                     "data/img.bin", "data\\imgs2.BIN", "data/imgs2.BIN"},
                    output_name_case{"dot_at_the_second_byte", "a.bin", "", "a.bin", "a.bins2.BIN",
                                     "a.bins2.BIN"},
                    output_name_case{"two_byte_character", "\xc3\xa9.bin", "", "\xc3\xa9.bin",
                                     "\xc3\xa9s2.BIN", "\xc3\xa9s2.BIN"},
                    output_name_case{"last_dot_of_a_parent_step", "sub/../img", "sub", "img",
                                     "sub/.s2.BIN", "sub/.s2.BIN"},
                    output_name_case{"blank_inside", "my image.bin", "", "my image.bin",
                                     "my images2.BIN", "my images2.BIN"}),
    [](const auto& info) { return std::string(info.param.name); });

// The setup step is a plain function pointer, so its lambdas cannot capture and receive the work
// directory as an argument.
struct not_found_case {
  const char* name;
  std::string argument;
  void (*make)(const std::string& work);  // what lies in the work directory beforehand
};

void PrintTo(const not_found_case& c, std::ostream* out) {
  *out << c.name;
}

class not_found : public program_run, public testing::WithParamInterface<not_found_case> {};

TEST_P(not_found, is_reported_in_a_box_and_one_empty_line_and_creates_nothing) {
  const not_found_case& c = GetParam();
  // The setup runs before the first listing, so what it makes belongs to the expected state and
  // only additions or removals by the program show.
  c.make(work.path());
  const std::vector<std::string> before = directory_listing(work.path());

  const auto result = run_program({c.argument});

  EXPECT_EQ(result.out, "\n");
  // Both boxes show the argument as typed, a backslash included, and not its file-system form.
  EXPECT_EQ(boxes(), (std::vector<box>{not_found_box(c.argument),
                                       completion_box(c.argument + " SHRUNKEN")}));
  EXPECT_EQ(directory_listing(work.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    cases, not_found,
    testing::Values(not_found_case{"missing_file", "missing.bin", [](const std::string&) {}},
                    not_found_case{
                        "dangling_link", "dangling.bin",
                        [](const std::string& work) {
                          // The link itself exists, but stat follows it to a missing target and
                          // fails.
                          ASSERT_EQ(symlink("nowhere.bin", (work + "/dangling.bin").c_str()), 0);
                        }},
                    not_found_case{"directory", "folder.bin",
                                   [](const std::string& work) {
                                     // stat succeeds here; it is the S_ISREG test that turns the
                                     // directory away.
                                     ASSERT_EQ(mkdir((work + "/folder.bin").c_str(), 0777), 0);
                                   }},
                    not_found_case{"named_pipe", "pipe.bin",
                                   [](const std::string& work) {
                                     // The check reads the pipe's status without opening it.
                                     // Opening it for reading would wait for a writer, and the run
                                     // would hang.
                                     ASSERT_EQ(mkfifo((work + "/pipe.bin").c_str(), 0666), 0);
                                   }},
                    not_found_case{"missing_file_under_a_backslash", "data\\none.bin",
                                   [](const std::string& work) {
                                     // The parent directory exists, so just the file itself is
                                     // missing once "\" is read as "/".
                                     ASSERT_EQ(mkdir((work + "/data").c_str(), 0777), 0);
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace end_to_end
