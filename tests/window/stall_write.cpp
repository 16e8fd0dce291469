// Preloaded into the game by the tests (LD_PRELOAD): the first write into a temporary of the settings
// file stalls, as on a disk that does not answer, until the test lets it go; with KOLU_STALL_AT=flock
// the writer stalls a step before, as it takes the lock on its temporary. Writes from within the
// deadline's handler (SIGALRM blocked while it runs) pass: that is the end the test watches.
// KOLU_STALL_WRITE names a folder: "stalled" appears there when the write stalls, "interrupted" once a
// signal came during it; the write goes on once "release" appears there.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

volatile std::sig_atomic_t stalledOnce = 0;

bool IsSettingsTemp(int fd) {
  char link[64], to[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, to, sizeof to - 1);
  if (n <= 0) return false;
  to[n] = 0;
  const char* base = std::strrchr(to, '/');
  return base && std::strncmp(base + 1, ".kluini.mrk.", 12) == 0;
}

void Mark(const std::string& dir, const char* name) {
  const int fd = ::open((dir + "/" + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
}

bool InDeadline() {
  sigset_t now;
  return ::sigprocmask(SIG_BLOCK, nullptr, &now) == 0 && sigismember(&now, SIGALRM);
}

// Once, for the writer's own temporary (open for writing: a look for leftovers opens them for reading).
void StallOnce(int fd) {
  const char* dir = std::getenv("KOLU_STALL_WRITE");
  if (!dir || stalledOnce || InDeadline() || (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_WRONLY ||
      !IsSettingsTemp(fd))
    return;
  stalledOnce = 1;
  const std::string d = dir;
  Mark(d, "stalled");
  const std::string release = d + "/release";
  while (::access(release.c_str(), F_OK) != 0) {
    const timespec pause{0, 10'000'000};
    if (::nanosleep(&pause, nullptr) != 0 && errno == EINTR) Mark(d, "interrupted");
  }
}

bool StallAtLock() {
  const char* at = std::getenv("KOLU_STALL_AT");
  return at && std::strcmp(at, "flock") == 0;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  using TWrite = ssize_t (*)(int, const void*, size_t);
  static const TWrite real = reinterpret_cast<TWrite>(::dlsym(RTLD_NEXT, "write"));
  if (!StallAtLock()) StallOnce(fd);
  return real(fd, data, size);
}

extern "C" int flock(int fd, int operation) {
  using TFlock = int (*)(int, int);
  static const TFlock real = reinterpret_cast<TFlock>(::dlsym(RTLD_NEXT, "flock"));
  if (StallAtLock()) StallOnce(fd);
  return real(fd, operation);
}
