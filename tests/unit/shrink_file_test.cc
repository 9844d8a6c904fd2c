// The output-name rule and the regular-file test.
#include "shrink_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files.h"
#include "temp_directory.h"

namespace {

// Checks the naming of output files, which is pure text work, and the test for regular files,
// which runs against real entries in a temporary directory. The naming cuts the path at its last
// dot if that stands at byte index 2 or later, otherwise keeps it whole, then appends s2.BIN.
// Slashes play no part in it.
TEST(output_path_for, follows_the_last_dot_from_the_third_byte_on) {
  // In ab.bin the dot is at index 2, giving abs2.BIN; in a.bin it is at 1, so the whole name
  // stays.
  const struct {
    const char* path;
    const char* output_path;
  } cases[] = {
      {"dir/ab.bin", "dir/abs2.BIN"},
      {"ab.bin", "abs2.BIN"},
      {"a.bin", "a.bins2.BIN"},
      {"img", "imgs2.BIN"},
      {"img.", "imgs2.BIN"},
      {".hidden", ".hiddens2.BIN"},
      {"a", "as2.BIN"},
      {"a.b.c", "a.bs2.BIN"},
      {"img.tar.gz", "img.tars2.BIN"},
      {"/data/run.2/img", "/data/runs2.BIN"},
      {"/data/run.2/img.bin", "/data/run.2/imgs2.BIN"},
      {"../img", "../imgs2.BIN"},
      {"../img.bin", "../imgs2.BIN"},
      {"a/../img", "a/.s2.BIN"},
      {"dir\\img.bin", "dir\\imgs2.BIN"},
      {"\xC3\xA9.bin", "\xC3\xA9s2.BIN"},
      {"", "s2.BIN"},
      {"..", "..s2.BIN"},
      {"...", "..s2.BIN"},
  };
  for (const auto& c : cases) EXPECT_EQ(output_path_for(c.path), c.output_path) << c.path;
}

TEST(is_regular_file, only_an_existing_regular_file_after_links_passes) {
  test_support::temp_directory dir;
  test_support::write_file(dir / "file", "x");
  // Mode 0000 shows that the file's type decides, not whether it can be read.
  test_support::write_file(dir / "locked", "x", 0000);
  ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
  test_support::write_file(dir / "sub/in.bin", "x");
  ASSERT_EQ(symlink("file", (dir / "link").c_str()), 0);
  ASSERT_EQ(symlink("missing", (dir / "dangling").c_str()), 0);
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  // The backslash path must find sub/in.bin, so a backslash has to work as a separator.
  const struct {
    std::string path;
    bool regular;
  } cases[] = {
      {dir / "file", true},     {dir / "locked", true},
      {dir / "link", true},     {dir / "sub\\in.bin", true},
      {dir / "missing", false}, {dir / "dangling", false},
      {dir / "sub", false},     {dir / "pipe", false},
      {"/dev/null", false},     {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_regular_file(c.path), c.regular) << c.path;
}

}  // namespace
