// What the dialog library receives from the tool's three dialogs, and how answers are read.
#include "dialogs.h"

#include <gtest/gtest.h>

#include "recording_dialogs.h"

namespace {

class dialogs : public testing::Test {
 protected:
  void SetUp() override { recording::reset(); }
};

// The four bars of "|*.a||*.b|" give five pieces, of which the three empty ones are dropped. A
// blank is not empty, so " | " keeps two patterns.
TEST(pattern_list, cuts_at_every_bar_and_keeps_no_empty_pattern) {
  const struct {
    const char* text;
    std::vector<std::string> patterns;
  } cases[] = {
      {"*.bin|*.BIN|*.img|*.IMG", {"*.bin", "*.BIN", "*.img", "*.IMG"}},
      {"|*.a||*.b|", {"*.a", "*.b"}},
      {"", {}},
      {"|||", {}},
      {"one", {"one"}},
      {" | ", {" ", " "}},
  };
  for (const auto& c : cases) EXPECT_EQ(pattern_list(c.text), c.patterns) << c.text;
}

// The bytes C3 89 are a capital E with acute accent in UTF-8 and must come through unchanged, as
// must the digit and the signs.
TEST(icon_word, lowers_only_the_letters_a_to_z) {
  EXPECT_EQ(icon_word("ERROR"), "error");
  EXPECT_EQ(icon_word("InFo"), "info");
  EXPECT_EQ(icon_word("\xC3\x89_Z-1"), "\xC3\x89_z-1");
}

TEST_F(dialogs, message_box_is_an_ok_box_with_default_button_1) {
  show_message("T", "X", "ERROR");
  // Without an icon argument the box arrives with "info".
  show_message("", "");  // empty texts stay empty, not absent
  EXPECT_EQ(recording::calls(),
            (std::vector<recorded_dialog>{message_box_record("T", "X", "ok", "error", 1),
                                          message_box_record("", "", "ok", "info", 1)}));
}

TEST_F(dialogs, file_dialog_receives_patterns_description_and_flag) {
  recording::set_file_dialog_answer("a.bin|b.bin");
  EXPECT_EQ(choose_files("TAVROK SHRINKER - Select Image", "", "*.bin|*.BIN|*.img|*.IMG",
                         "Image Files", -1),
            "a.bin|b.bin");
  EXPECT_EQ(recording::calls(), std::vector<recorded_dialog>{image_file_dialog_record()});
}

TEST_F(dialogs, file_dialog_flag_description_and_pattern_edge_cases) {
  const struct {
    int allow_several;
    // A nonzero value such as -1 or 5 reaches the library as exactly 1, and 0 stays 0.
    int flag;
  } flags[] = {{-1, 1}, {5, 1}, {1, 1}, {0, 0}};
  for (const auto& f : flags) {
    recording::reset();
    choose_files("t", "d", "", "", f.allow_several);
    const recorded_dialog& call = recording::calls().at(0);
    EXPECT_EQ(call.allow_multiple, f.flag) << f.allow_several;
    // Unlike the empty texts of a message box, an empty description is passed as absent.
    EXPECT_EQ(call.description, std::nullopt);
    EXPECT_EQ(call.pattern_count, 0);
    EXPECT_TRUE(call.patterns_end_absent);
    EXPECT_EQ(call.default_path, "d");
  }
}

TEST_F(dialogs, file_dialog_answer_is_copied_and_absent_means_empty) {
  recording::set_file_dialog_answer("a.bin|b.bin");
  const auto chosen = choose_files("t", "", "*", "", 1);
  recording::overwrite_file_dialog_answer();  // the library may reuse its buffer
  EXPECT_EQ(chosen, "a.bin|b.bin");
  recording::set_file_dialog_answer(std::nullopt);
  EXPECT_EQ(choose_files("t", "", "*", "", 1), "");
  // The length 3 is spelled out because a string built from the literal alone would already stop
  // at the zero byte.
  recording::set_file_dialog_answer(std::string("a\0b", 3));
  EXPECT_EQ(choose_files("t", "", "*", "", 1), "a");  // up to the first zero byte
  // An empty answer and an absent one look the same to the caller.
  recording::set_file_dialog_answer("");
  EXPECT_EQ(choose_files("t", "", "*", "", 1), "");
}

TEST_F(dialogs, yes_no_box_and_its_answers) {
  // Of these answers 0 and 2 count as No, while 1, 3 and -1 count as Yes, so the test is neither
  // "equal to 1" nor "not 0".
  recording::queue_message_answers({1, 0, 2, 3, -1});
  EXPECT_TRUE(ask_yes_no("T", "X"));
  EXPECT_FALSE(ask_yes_no("T", "X"));
  EXPECT_FALSE(ask_yes_no("T", "X"));
  EXPECT_TRUE(ask_yes_no("T", "X"));
  EXPECT_TRUE(ask_yes_no("T", "X"));
  const recorded_dialog& call = recording::calls().at(0);
  EXPECT_EQ(call.dialog_type, "yesno");
  EXPECT_EQ(call.icon, "error");
  EXPECT_EQ(call.default_button, 1);
}

}  // namespace
