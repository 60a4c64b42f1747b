#pragma once
// A file-size limit on this process: writes past it fail (EFBIG) as writes on a full disk fail
// (ENOSPC), on any file system and without touching other programs, so tests of write failures
// need no full disk. SIGXFSZ, which the limit would raise, is ignored while it stands.
#include <sys/resource.h>

#include <csignal>

namespace velmo::test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

}  // namespace velmo::test
