// What the fuzz targets share: a check that stops the run with the failed
// condition, and a scratch folder for the parsers that read files.
#pragma once
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#define FUZZ_CHECK(cond)                                                           \
  do {                                                                             \
    if (!(cond)) {                                                                 \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                \
    }                                                                              \
  } while (0)

namespace fuzz {

// A folder of this process under the temp folder, removed with its files at exit.
class Scratch {
 public:
  static const std::string& Dir() {
    static Scratch scratch;
    return scratch.dir_;
  }
  static std::string Path(const char* name) { return Dir() + "/" + name; }

  // Writes bytes as the whole file.
  static void Write(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(f != nullptr);
    FUZZ_CHECK(std::fwrite(data, 1, size, f) == size);
    FUZZ_CHECK(std::fclose(f) == 0);
  }

 private:
  Scratch() {
    const char* tmp = std::getenv("TMPDIR");
    dir_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/trv-fuzz-XXXXXX";
    FUZZ_CHECK(mkdtemp(&dir_[0]) != nullptr);
  }
  ~Scratch() {
    if (DIR* d = opendir(dir_.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") std::remove((dir_ + "/" + name).c_str());
      }
      closedir(d);
    }
    rmdir(dir_.c_str());
  }
  std::string dir_;
};

}  // namespace fuzz
