// Console lines and the text of the file count.
#include <gtest/gtest.h>

#include "batch.h"
#include "console.h"

namespace {

// The tests compare captured console output and count texts byte for byte. In "ab\0cd", passed
// with its length of 5, the zero byte ends the line after "ab".
TEST(print_line, writes_the_text_up_to_a_zero_byte_and_one_line_feed) {
  testing::internal::CaptureStdout();
  print_line("");
  print_line("Writing: ");
  print_line(std::string_view("ab\0cd", 5));
  print_line("\xC3\xA9 \\ |");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nWriting: \nab\n\xC3\xA9 \\ |\n");
}

TEST(count_text, is_one_blank_and_the_decimal_digits) {
  // The last case is the largest 64-bit value, which a signed conversion would turn negative.
  const struct {
    std::size_t n;
    const char* text;
  } cases[] = {{0, " 0"},
               {2, " 2"},
               {10, " 10"},
               {100, " 100"},
               {1000000, " 1000000"},
               {18446744073709551615u, " 18446744073709551615"}};
  for (const auto& c : cases) EXPECT_EQ(count_text(c.n), c.text) << c.n;
}

}  // namespace
