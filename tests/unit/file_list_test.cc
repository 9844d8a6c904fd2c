// Forming the file list from the command line or the dialog, and walking its pieces.
#include "file_list.h"

#include <gtest/gtest.h>

#include "command_line.h"
#include "recording_dialogs.h"

namespace {

void start_with(std::vector<const char*> words) {
  take_command_line(static_cast<int>(words.size()), words.data());
}

TEST(command_line, arguments_and_their_text) {
  start_with({"/bin/shrink", "a b", "", "c"});
  EXPECT_EQ(argument_count(), 3);
  // One blank goes between neighbours, so the empty second argument shows as two blanks in a row.
  EXPECT_EQ(argument_text(), "a b  c");
  EXPECT_EQ(argument_at(0), "/bin/shrink");
  EXPECT_EQ(argument_at(1), "a b");
  EXPECT_EQ(argument_at(3), "c");
  EXPECT_EQ(argument_at(4), "");
  EXPECT_EQ(argument_at(-1), "");
  // With no words at all the count is 0, not -1, although word 0 is normally left out of it.
  start_with({});
  EXPECT_EQ(argument_count(), 0);
  EXPECT_EQ(argument_at(0), "");
}

// Two empty arguments give "|", which is not empty and so opens no dialog. A bar inside an
// argument is not escaped: "x|y" goes in as one argument and reads like two names afterwards.
TEST(build_file_list, joins_the_arguments_with_bars_byte_for_byte) {
  const struct {
    std::vector<const char*> arguments;
    std::string file_list;
  } cases[] = {
      {{"a.bin", "b.bin", "c.bin"}, "a.bin|b.bin|c.bin"},
      {{" "}, " "},
      {{"", ""}, "|"},
      {{"", "", ""}, "||"},
      {{"x|y"}, "x|y"},
      {{"my image.bin"}, "my image.bin"},
      {{"\"q\" \xC3\xA9\xFF.bin"}, "\"q\" \xC3\xA9\xFF.bin"},
      {{"", "b"}, "|b"},
  };
  for (const auto& c : cases) {
    recording::reset();
    // Word 0 is the program and must not appear in the list, so the arguments start at word 1.
    std::vector<const char*> words{"shrink"};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    start_with(words);
    EXPECT_EQ(build_file_list(), c.file_list) << c.file_list;
    EXPECT_TRUE(recording::calls().empty()) << "no dialog for " << c.file_list;
  }
}

TEST(build_file_list, asks_the_dialog_when_the_arguments_give_nothing) {
  // A single empty argument joins to an empty text and is treated like no argument.
  const std::vector<std::vector<const char*>> starts = {{"shrink"}, {"shrink", ""}, {}};
  for (const auto& words : starts) {
    recording::reset();
    recording::set_file_dialog_answer("/x/a.bin|/y/b c.bin");
    start_with(words);
    EXPECT_EQ(build_file_list(), "/x/a.bin|/y/b c.bin");
    EXPECT_EQ(recording::calls(), std::vector<recorded_dialog>{image_file_dialog_record()});
  }
}

TEST(build_file_list, ends_the_run_silently_when_nothing_is_chosen) {
  const std::optional<std::string> answers[] = {std::nullopt, std::string()};
  for (const auto& answer : answers) {
    recording::reset();
    recording::set_file_dialog_answer(answer);
    // With echoing on, a message box would leave text on standard error, where "^$" accepts none.
    // The check also fails if build_file_list returns instead of ending the child.
    recording::echo_to_stderr(true);
    start_with({"shrink"});
    EXPECT_EXIT(build_file_list(), testing::ExitedWithCode(0), "^$");
  }
}

// Copies each piece, because the views point into the list, which may be a temporary of the
// caller. The returned count is kept apart from the pieces so that both can be checked.
std::vector<std::string> pieces_of(std::string_view file_list, std::size_t& count) {
  std::vector<std::string> pieces;
  count = walk_file_list(file_list, [&](std::string_view piece) { pieces.emplace_back(piece); });
  return pieces;
}

// There is one piece more than there are bars, empty ones included, so even the empty list hands
// on one empty piece. This differs from pattern_list, which drops them.
TEST(walk_file_list, hands_every_piece_on_in_order_and_counts_it) {
  const struct {
    std::string file_list;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a.bin", {"a.bin"}},
      {"a|b|c", {"a", "b", "c"}},
      {"|", {"", ""}},
      {"||", {"", "", ""}},
      {"a||b", {"a", "", "b"}},
      {"|a", {"", "a"}},
      {"a|", {"a", ""}},
      {"my image.bin| x |\xC3\xA9", {"my image.bin", " x ", "\xC3\xA9"}},
      {"", {""}},
  };
  for (const auto& c : cases) {
    std::size_t count = 0;
    EXPECT_EQ(pieces_of(c.file_list, count), c.pieces) << c.file_list;
    EXPECT_EQ(count, c.pieces.size()) << c.file_list;
  }
}

TEST(walk_file_list, a_list_of_k_bars_gives_k_plus_one_empty_pieces) {
  std::size_t count = 0;
  const std::vector<std::string> pieces = pieces_of(std::string(1000, '|'), count);
  EXPECT_EQ(count, 1001u);
  EXPECT_EQ(pieces, std::vector<std::string>(1001));
}

}  // namespace
