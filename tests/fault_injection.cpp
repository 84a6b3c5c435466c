// A preloaded library that makes the disk look full for one file: with
// RUNVANE_FAULT_PATH set, write() to a file whose path contains that text
// fails with ENOSPC (RUNVANE_FAULT=write, the default) or the data is
// written and fsync() of it fails with ENOSPC (RUNVANE_FAULT=fsync), as on
// file systems that allocate late.

#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

bool Faulty(int fd, const char* call) {
  const char* match = getenv("RUNVANE_FAULT_PATH");
  if (match == nullptr || *match == '\0') return false;
  const char* fault = getenv("RUNVANE_FAULT");
  if (strcmp(fault != nullptr ? fault : "write", call) != 0) return false;
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[PATH_MAX];
  const ssize_t length = readlink(link, path, sizeof path - 1);
  if (length <= 0) return false;
  path[length] = '\0';
  return strstr(path, match) != nullptr;
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  if (Faulty(fd, "write")) {
    errno = ENOSPC;
    return -1;
  }
  static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  return next(fd, data, size);
}

extern "C" int fsync(int fd) {
  if (Faulty(fd, "fsync")) {
    errno = ENOSPC;
    return -1;
  }
  static const auto next = Next<int (*)(int)>("fsync");
  return next(fd);
}
