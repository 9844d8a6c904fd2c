// A fresh directory under /tmp for one test, removed with everything in it afterwards.
#pragma once

#include <string>

namespace test_support {

class temp_directory {
 public:
  /// Creates the directory; open to every user, so that tests may run programs as nobody.
  temp_directory();
  ~temp_directory();
  temp_directory(const temp_directory&) = delete;
  temp_directory& operator=(const temp_directory&) = delete;

  const std::string& path() const { return path_; }
  /// The path of `name` inside the directory.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace test_support
