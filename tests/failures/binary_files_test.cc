// The file layer on real files and real operating-system faults: opens, reads, writes and
// closes under file numbers, and the errors each of them raises.
#include "binary_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "failures.h"
#include "file_layer_helpers.h"
#include "files.h"
#include "privileges.h"
#include "recording_dialogs.h"
#include "temp_directory.h"

namespace {

using test_support::drop_to_nobody;
using test_support::file_exists;
using test_support::read_file;

// The open files and the pending error belong to the whole process, not to a fixture object, so
// each test has to begin and end with no file open and no error pending.
class binary_files : public testing::Test {
 protected:
  void SetUp() override {
    recording::reset();
    // pending_error only looks at the error, while take_pending_error also clears it; an error
    // left by an earlier test would show up here.
    ASSERT_EQ(pending_error(), 0);
  }
  void TearDown() override {
    // GoogleTest destroys the members after TearDown, so the files are closed while their
    // directory still exists. Tests may leave an error pending; taking it lets the next SetUp find
    // 0.
    close_all_files();
    take_pending_error();
  }

  test_support::temp_directory dir;
};

/// A file holding `bytes` with exactly the permission bits `mode`, whatever the umask.
void make_file(const std::string& path, const std::string& bytes, mode_t mode) {
  test_support::write_file(path, bytes);
  ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

void make_directory(const std::string& path, mode_t mode = 0777) {
  // The umask would cut the mode given to mkdir, 0777 under 022 becoming 0755, so chmod sets the
  // wanted bits afterwards.
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
  ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

// A missing file gives -1, which keeps it apart from an empty one with 0.
off_t file_size(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

bool is_empty_directory(const std::string& path) {
  std::error_code error;
  // With an error code these calls give false for a missing path where the plain forms would
  // throw.
  return std::filesystem::is_directory(path, error) && std::filesystem::is_empty(path, error);
}

// The cases include leading and trailing spaces, which must not be trimmed, and UTF-8 characters
// of two and three bytes, which must pass through byte by byte.
TEST(to_file_system_path, makes_every_backslash_a_slash_and_keeps_every_other_byte) {
  const struct {
    std::string_view path;
    std::string file_system_path;
  } cases[] = {
      {"data\\img.bin", "data/img.bin"},
      {"\\\\a\\", "//a/"},
      {" C:\\Dir\\ x ", " C:/Dir/ x "},
      {"/already/fine", "/already/fine"},
      {"\xC3\xA9\\\xE2\x82\xAC", "\xC3\xA9/\xE2\x82\xAC"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(to_file_system_path(c.path), c.file_system_path) << c.path;
}

TEST_F(binary_files, a_directory_or_a_missing_directory_gives_64_and_changes_nothing) {
  make_directory(dir / "sub");
  // The first path is a directory itself; the second lies in a directory that does not exist and
  // must not be made.
  for (const std::string& path : {dir / "sub", dir / "missing/new.bin"}) {
    open_binary(path, 1);
    EXPECT_EQ(take_pending_error(), 64) << path;
    read_bytes(1, 1);
    EXPECT_EQ(take_pending_error(), 52) << path << ": the number stays free";
  }
  EXPECT_TRUE(is_empty_directory(dir / "sub"));
  EXPECT_FALSE(file_exists(dir / "missing"));
}

TEST_F(binary_files, as_nobody_an_open_needs_read_and_write_permission) {
  // Root is not held back by permission bits, so the opens must run as nobody, and only root can
  // change to that user.
  SKIP_UNLESS_ROOT();
  make_file(dir / "read_only", "old bytes", 0444);
  make_file(dir / "write_only", "old bytes", 0222);
  make_directory(dir / "locked");
  make_file(dir / "locked/read_write", "old bytes", 0666);
  // Mode 0555 lets nobody enter the directory but not add to it: new.bin cannot be created there,
  // while read_write opens by its own bits, 0666.
  ASSERT_EQ(chmod((dir / "locked").c_str(), 0555), 0);
  const struct {
    std::string path;
    int error;
    std::optional<std::string> content_after;  // absent: no such file
  } cases[] = {
      {dir / "read_only", 64, "old bytes"},
      {dir / "write_only", 64, "old bytes"},
      {dir / "locked/new.bin", 64, std::nullopt},
      {dir / "locked/read_write", 0, "old bytes"},
  };
  for (const auto& c : cases) {
    // The block runs in a child process, so this process stays root. The error number travels back
    // as the exit status, and the close before it must leave the error of the open in place.
    EXPECT_EXIT(
        {
          drop_to_nobody();
          open_binary(c.path, 1);
          close_all_files();
          std::_Exit(pending_error());
        },
        testing::ExitedWithCode(c.error), "")
        << c.path;
    // Root reads the files back here, even write_only, whose mode has no read bit.
    if (c.content_after) {
      EXPECT_EQ(read_file(c.path), *c.content_after) << c.path;
    } else {
      EXPECT_FALSE(file_exists(c.path)) << c.path;
    }
  }
}

TEST_F(binary_files, a_read_the_system_fails_gives_70_and_keeps_the_holder) {
  // Opening /proc/self/mem works, but a read at position 0 fails, as nothing is mapped at address
  // 0.
  ASSERT_EQ(symlink("/proc/self/mem", (dir / "memory").c_str()), 0);
  open_binary(dir / "memory", 1);
  ASSERT_EQ(take_pending_error(), 0);
  // The marker differs from 0, which is what a read past the end stores, so an unwanted store
  // would be seen.
  std::uint8_t holder = 0x5A;
  read_byte(1, holder);
  EXPECT_EQ(pending_error(), 70);
  EXPECT_EQ(holder, 0x5A);
}

TEST_F(binary_files, bytes_the_system_refuses_at_the_close_give_70) {
  // /dev/full opens like a normal file and refuses every write for lack of space.
  ASSERT_EQ(symlink("/dev/full", (dir / "full").c_str()), 0);
  open_binary(dir / "full", 2);
  write_bytes(2, "abc");
  EXPECT_EQ(take_pending_error(), 0) << "the bytes wait in the transfer buffer";
  close_file(2);
  EXPECT_EQ(take_pending_error(), 70);
  // The close failed to write its bytes but must still have given up the number.
  write_bytes(2, "d");
  EXPECT_EQ(take_pending_error(), 52) << "the number is free after the close";
}

TEST_F(binary_files, the_write_that_overflows_a_refused_buffer_gives_70) {
  ASSERT_EQ(symlink("/dev/full", (dir / "full").c_str()), 0);
  open_binary(dir / "full", 2);
  // Exactly one buffer of bytes still fits without a write to the system; the single byte after it
  // forces the first one.
  write_bytes(2, std::string(transfer_buffer_size, 'a'));
  EXPECT_EQ(pending_error(), 0);
  write_byte(2, 'b');
  EXPECT_EQ(pending_error(), 70);
}

// A file-size limit of 0 makes the system refuse the full transfer buffer that the next byte
// sends. Once the limit is lifted, the next byte lands past the refused bytes' positions,
// which stay a hole of zeros, while the byte that sent them is written nowhere.
TEST_F(binary_files, refused_buffered_bytes_are_dropped_and_their_positions_skipped) {
  const std::string path = dir / "limited";
  // The signal setting and the limit hold for a whole process, so a child takes them. It lowers
  // only the soft limit, since the hard one is needed to lift it again. Status 70 is the error of
  // the refused write; 1 means an error came too early and 2 that one came after the limit was
  // lifted.
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t hard_limit = limit.rlim_max;
        limit.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &limit);
        open_binary(path, 2);
        write_bytes(2, std::string(transfer_buffer_size, 'a'));
        if (pending_error() != 0) std::_Exit(1);
        write_byte(2, 'b');  // sends the full buffer, which is refused
        const int refused = take_pending_error();
        limit.rlim_cur = hard_limit;
        setrlimit(RLIMIT_FSIZE, &limit);
        write_byte(2, 'c');
        close_file(2);
        std::_Exit(pending_error() == 0 ? refused : 2);
      },
      testing::ExitedWithCode(70), "");
  // The refused buffer still moved the position on by its full size, so 'c' lands right behind it
  // and the file is one byte longer than the buffer.
  ASSERT_EQ(file_size(path), static_cast<off_t>(transfer_buffer_size) + 1);
  EXPECT_EQ(read_file(path).back(), 'c');
  // EXPECT_TRUE keeps a failure from printing the two long strings.
  EXPECT_TRUE(read_file(path) == std::string(transfer_buffer_size, '\0') + 'c')
      << "no refused byte reaches the file";
}

TEST_F(binary_files, a_read_or_write_under_a_number_not_open_gives_52_and_keeps_the_holder) {
  open_binary(dir / "closed", 1);
  close_file(1);
  // Number 1 was closed again, 2 and max_file_number were never opened, and the others lie outside
  // the range; all of them must give the same error.
  for (const int file_number : {1, 2, 0, -1, max_file_number, max_file_number + 1}) {
    std::uint8_t holder = 0x5A;
    read_byte(file_number, holder);
    EXPECT_EQ(take_pending_error(), 52) << file_number;
    EXPECT_EQ(holder, 0x5A) << file_number;
    write_byte(file_number, 'x');
    EXPECT_EQ(take_pending_error(), 52) << file_number;
  }
  // The first open created the file, and no refused 'x' may have reached it.
  EXPECT_EQ(file_size(dir / "closed"), 0);
}

TEST_F(binary_files, an_open_under_a_number_out_of_range_gives_52_and_creates_nothing) {
  for (const int file_number : {0, -1, max_file_number + 1}) {
    open_binary(dir / "new.bin", file_number);
    EXPECT_EQ(take_pending_error(), 52) << file_number;
  }
  EXPECT_FALSE(file_exists(dir / "new.bin"));
  // The range includes its upper end, so this number must work.
  open_binary(dir / "new.bin", max_file_number);
  EXPECT_EQ(take_pending_error(), 0);
  EXPECT_TRUE(file_exists(dir / "new.bin"));
}

TEST_F(binary_files, an_open_under_a_number_in_use_gives_55_and_leaves_the_open_file) {
  test_support::write_file(dir / "first", "first");
  open_binary(dir / "first", 1);
  open_binary(dir / "second", 1);
  EXPECT_EQ(take_pending_error(), 55);
  // The number has to be checked before the path is opened, or the refused open would leave an
  // empty file behind.
  EXPECT_FALSE(file_exists(dir / "second"));
  EXPECT_EQ(read_bytes(1, 5), "first");
}

TEST_F(binary_files, writes_replace_bytes_from_the_start_and_never_shorten_the_file) {
  const struct {
    std::optional<std::string> content_before;  // absent: no such file
    std::string written;
    std::string content_after;
  } cases[] = {
      {"0123456789", "abc", "abc3456789"},
      {"01", "abcde", "abcde"},
      {"", "abc", "abc"},
      {std::nullopt, "abc", "abc"},
  };
  for (const auto& c : cases) {
    const std::string path = dir / "out.bin";
    // The rows share one path, so the file of the row before has to go; on the first row there is
    // nothing to remove and the result is ignored.
    unlink(path.c_str());
    if (c.content_before) test_support::write_file(path, *c.content_before);
    open_binary(path, 2);
    write_bytes(2, c.written);
    // The bytes may wait in the transfer buffer until the close, so the file is read only after
    // it.
    close_file(2);
    EXPECT_EQ(pending_error(), 0);
    EXPECT_EQ(read_file(path), c.content_after) << c.content_before.value_or("(missing)");
  }
}

TEST_F(binary_files, a_created_file_gets_read_and_write_for_all_less_the_umask) {
  const struct {
    mode_t umask;
    // Each mode is 0666 without the umask's bits: 0666 less 022 is 0644. With 0222 the file ends
    // up read-only, yet the open that creates it still gets write access.
    mode_t mode;
  } cases[] = {{022, 0644}, {0, 0666}, {077, 0600}, {0222, 0444}};
  for (const auto& c : cases) {
    const std::string path = dir / ("new-" + std::to_string(c.umask));
    const mode_t saved = umask(c.umask);
    open_binary(path, 1);
    // The umask holds for the whole process, so it is put back before anything else can create a
    // file.
    umask(saved);
    close_file(1);
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0) << path;
    // The mask drops the file type, which st_mode holds beside the permission bits.
    EXPECT_EQ(status.st_mode & 07777, c.mode) << "umask " << std::oct << c.umask;
    EXPECT_EQ(status.st_size, 0);
  }
}

TEST_F(binary_files, reads_past_the_end_give_0_without_error_or_growth) {
  test_support::write_file(dir / "short", "xyz");
  open_binary(dir / "short", 1);
  // Three bytes come from the file and two are zeros. The explicit length is needed because a
  // plain literal would end at the first zero.
  EXPECT_EQ(read_bytes(1, 5), std::string("xyz\0\0", 5));
  EXPECT_EQ(pending_error(), 0);
  close_file(1);
  EXPECT_EQ(file_size(dir / "short"), 3);
}

TEST_F(binary_files, the_end_of_the_file_is_asked_afresh_at_every_read) {
  test_support::write_file(dir / "growing", "ab");
  open_binary(dir / "growing", 1);
  // The third read meets the end and gives 0 but must not move the position past it: the byte
  // appended next lands at offset 2 and has to be the next one read.
  EXPECT_EQ(read_bytes(1, 3), std::string("ab\0", 3));
  const int other = open((dir / "growing").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(write(other, "c", 1), 1);
  close(other);
  EXPECT_EQ(read_bytes(1, 1), "c");
  EXPECT_EQ(pending_error(), 0);
}

TEST_F(binary_files, a_backslash_in_the_path_separates_directories) {
  make_directory(dir / "data");
  test_support::write_file(dir / "data/img.bin", "old");
  open_binary(dir / "data\\img.bin", 1);
  EXPECT_EQ(read_bytes(1, 3), "old");
  open_binary(dir / "data\\new.bin", 2);
  write_bytes(2, "new");
  close_file(2);
  EXPECT_EQ(pending_error(), 0);
  EXPECT_EQ(read_file(dir / "data/new.bin"), "new");
  // A backslash is a legal character in a Linux file name, so a path passed on unchanged would
  // have created this file.
  EXPECT_FALSE(file_exists(dir / "data\\new.bin"));
}

TEST_F(binary_files, reads_and_writes_on_one_number_share_its_position) {
  test_support::write_file(dir / "mixed", "0123456789");
  open_binary(dir / "mixed", 1);
  // Traced by offset: the read takes 0 and 1, "ab" goes to 2 and 3, the next read takes 4 and 5,
  // and "c" goes to 6, which leaves "01ab45c789".
  EXPECT_EQ(read_bytes(1, 2), "01");
  write_bytes(1, "ab");
  EXPECT_EQ(read_bytes(1, 2), "45");
  write_bytes(1, "c");
  close_file(1);
  open_binary(dir / "mixed", 1);
  // The eleventh byte is the 0 of a read past the end, which shows that the file still has ten
  // bytes.
  EXPECT_EQ(read_bytes(1, 11), std::string("01ab45c789\0", 11));
  EXPECT_EQ(pending_error(), 0);
}

TEST_F(binary_files, bytes_pass_through_several_transfer_buffers_unchanged) {
  // Two full buffers and a rest of five bytes cover both the writes of a full buffer and the
  // partial one at the close.
  const std::string bytes = test_support::patterned_bytes(2 * transfer_buffer_size + 5);
  open_binary(dir / "big", 2);
  write_bytes(2, bytes);
  close_file(2);
  EXPECT_TRUE(read_file(dir / "big") == bytes);
  open_binary(dir / "big", 1);
  EXPECT_TRUE(read_bytes(1, bytes.size()) == bytes);
  EXPECT_EQ(pending_error(), 0);
}

TEST_F(binary_files, closing_a_free_number_raises_nothing) {
  open_binary(dir / "once", 1);
  close_file(1);
  for (const int file_number : {1, 2, 0, -1, max_file_number + 1, 100000}) {
    close_file(file_number);
    EXPECT_EQ(pending_error(), 0) << file_number;
  }
}

TEST_F(binary_files, close_all_files_writes_out_and_frees_every_number_and_raises_nothing) {
  ASSERT_EQ(symlink("/dev/full", (dir / "full").c_str()), 0);
  const struct {
    int file_number;
    std::string name;
    std::string bytes;
  } files[] = {{1, "one", "a"}, {2, "two", "bb"}, {max_file_number, "last", "ccc"}};
  // Number 3 cannot write out its bytes. Files are open under numbers below and above it, so its
  // failure must not stop the others from being closed, whichever end comes first.
  open_binary(dir / "full", 3);
  write_bytes(3, "refused");
  for (const auto& f : files) {
    open_binary(dir / f.name, f.file_number);
    write_bytes(f.file_number, f.bytes);
  }
  close_all_files();
  // The refused bytes of number 3 are dropped in silence here, where close_file would raise 70.
  EXPECT_EQ(pending_error(), 0);
  for (const auto& f : files) {
    EXPECT_EQ(read_file(dir / f.name), f.bytes) << f.name;
    write_byte(f.file_number, 'x');
    EXPECT_EQ(take_pending_error(), 52) << f.name;
  }
  // The number whose bytes were refused must be free as well.
  write_byte(3, 'x');
  EXPECT_EQ(take_pending_error(), 52);
}

}  // namespace
