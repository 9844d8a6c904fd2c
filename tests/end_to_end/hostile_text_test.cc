// Paths that a shell or an option parser would take apart: they must reach the dialog program
// and the console byte for byte, and nothing in them may ever run.
#include <gtest/gtest.h>
#include <unistd.h>

#include "files.h"
#include "program_run.h"
#include "raster.h"

namespace end_to_end {
namespace {

struct hostile_case {
  const char* name;
  std::string text;  // holds no "." and no "/", so that it can name a file of its own
};

void PrintTo(const hostile_case& c, std::ostream* out) {
  *out << c.name;
}

const hostile_case hostile_texts[] = {
    {"command_substitution", "\"$(touch pwned)\""},
    {"backticks", "`touch pwned`"},
    {"line_feed", "first line\nsecond line"},
    {"leading_dashes", "--text=pwned"},
    {"quotes_and_semicolons", "'; touch pwned; echo '"},
};

class hostile_text : public program_run, public testing::WithParamInterface<hostile_case> {
 protected:
  // With touch on PATH beside the fake, a shell that ran one of the texts would leave "pwned".
  void SetUp() override { ASSERT_EQ(symlink("/usr/bin/touch", (bin / "touch").c_str()), 0); }
};

TEST_P(hostile_text, in_a_missing_path_reaches_the_box_byte_for_byte) {
  const hostile_case& c = GetParam();
  const std::string& text = c.text;

  const auto result = run_program({text});

  EXPECT_EQ(result.out, "\n");
  const auto calls = dialog_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{bin / "zenity", "--error", "--title=NOT FOUND",
                                                "--text=" + text + " NOT FOUND!", "--no-markup",
                                                "--icon-name=dialog-error"}));
  EXPECT_EQ(boxes()[1], completion_box(text + " SHRUNKEN"));
  EXPECT_FALSE(pwned_file_exists());
}

TEST_P(hostile_text, in_a_file_name_is_converted_and_shown_byte_for_byte) {
  const hostile_case& c = GetParam();
  const std::string& text = c.text;
  write_file(in_work(text + ".bin"), patterned_bytes(19200));

  const auto result = run_program({text + ".bin"});

  EXPECT_EQ(result.out, conversion_lines(text + "s2.BIN"));
  EXPECT_EQ(boxes(), std::vector<box>{completion_box(text + ".bin SHRUNKEN")});
  EXPECT_EQ(read_file(in_work(text + "s2.BIN")), expected_160x120(patterned_bytes(19200)));
  EXPECT_FALSE(pwned_file_exists());
}

INSTANTIATE_TEST_SUITE_P(cases, hostile_text, testing::ValuesIn(hostile_texts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace end_to_end
