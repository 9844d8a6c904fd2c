// A stand-in for a dialog program (installed under the name zenity, kdialog, ...) for tests.
// Each start records its whole argument vector and what it inherited (standard input, other
// descriptors, signal settings) in FAKE_DIALOG_DIR, then answers as the test scripted it there
// (see fake_dialog_script.h).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool write_all(int fd, const std::string& bytes) {
  return write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::string inherited_descriptors() {
  std::string list;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return list;
  const int own = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    const int fd = std::atoi(entry->d_name);
    if (entry->d_name[0] == '.' || fd <= 2 || fd == own) continue;
    // Appended piece by piece: `"..." + std::to_string()` trips a false -Wrestrict in g++ 12.
    if (!list.empty()) list += ' ';
    list += std::to_string(fd);
  }
  closedir(dir);
  return list;
}

bool stdin_is_dev_null() {
  struct stat in {
  }, null{};
  return fstat(0, &in) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(in.st_mode) &&
         in.st_rdev == null.st_rdev;
}

// The value of one "Name:\tvalue" line of /proc/self/status, such as SigIgn.
std::string status_field(const std::string& name) {
  FILE* file = std::fopen("/proc/self/status", "r");
  if (file == nullptr) return "?";
  char line[256];
  std::string value = "?";
  while (std::fgets(line, sizeof line, file) != nullptr) {
    const std::string text = line;
    if (text.rfind(name + ":\t", 0) != 0) continue;
    value = text.substr(name.size() + 2);
    if (!value.empty() && value.back() == '\n') value.pop_back();
  }
  std::fclose(file);
  return value;
}

// The ignored signals without 32 and 33, which the C library keeps for itself: posix_spawn
// leaves them ignored in the child, and every program's own C library sets them up anew.
std::string ignored_signals() {
  const std::string mask = status_field("SigIgn");
  const unsigned long long reserved = (1ULL << 31) | (1ULL << 32);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", std::strtoull(mask.c_str(), nullptr, 16) & ~reserved);
  return hex;
}

std::string read_whole(const std::string& path, bool& found) {
  std::string content;
  FILE* file = std::fopen(path.c_str(), "rb");
  found = file != nullptr;
  if (!found) return content;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, n);
  std::fclose(file);
  return content;
}

}  // namespace

int main(int argc, char** argv) {
  const char* dir_env = std::getenv("FAKE_DIALOG_DIR");
  if (dir_env == nullptr) return 99;
  const std::string dir = dir_env;
  // Noise on standard error, which the caller must not show or mistake for an answer.
  write_all(2, "fake dialog: noise on standard error\n");

  int call = 1;
  int fd = -1;
  for (;; ++call) {
    fd = open((dir + "/call-" + std::to_string(call)).c_str(),
              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) break;
    if (call > 100000) return 98;
  }
  std::string record;
  for (int i = 0; i < argc; ++i) record.append(argv[i]).push_back('\0');
  write_all(fd, record);
  close(fd);

  const std::string info = std::string("stdin-devnull: ") + (stdin_is_dev_null() ? "yes" : "no") +
                           "\nfds: " + inherited_descriptors() +
                           "\nsignals ignored: " + ignored_signals() +
                           "\nsignals blocked: " + status_field("SigBlk") + "\n";
  const int info_fd = open((dir + "/call-" + std::to_string(call) + ".info").c_str(),
                           O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (info_fd >= 0) {
    write_all(info_fd, info);
    close(info_fd);
  }

  bool found = false;
  std::string answer = read_whole(dir + "/answer-" + std::to_string(call), found);
  if (!found) answer = read_whole(dir + "/answer", found);
  if (!found) return 0;
  const size_t line_end = answer.find('\n');
  const int status = std::atoi(answer.substr(0, line_end).c_str());
  if (line_end != std::string::npos) write_all(1, answer.substr(line_end + 1));
  return status;
}
