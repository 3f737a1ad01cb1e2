/* Loaded with LD_PRELOAD into the vkz binary by the tests, so that a failure
 * or a signal lands at an exact step of a run, and the syncs a run makes can
 * be seen:
 *   VKZ_FAULT_RENAME="N:errno=28"   the Nth rename (renameat, renameat2) fails with that errno
 *   VKZ_FAULT_RENAME="N:signal=15"  the Nth rename raises the signal first, then goes ahead
 *   VKZ_FAULT_RENAME="N:unlink"     the Nth rename's source is removed first, as if by someone else
 *   VKZ_FAULT_LOG=PATH              each fsync, fdatasync and syncfs appends its name and a line feed
 *   VKZ_FAULT_SYNC="fsync:errno=5"  every call of that sync (fsync, fdatasync, syncfs) fails with that errno
 *   VKZ_FAULT_WRITE="N:stop"        the Nth write (to any file) stops the process first, then goes ahead
 *                                   when it is continued: a signal sent meanwhile lands mid-output
 *   VKZ_FAULT_CLOSE="N:TEXT:errno=5"  the Nth close of a descriptor whose file's path holds TEXT
 *                                   closes it and fails with that errno, as a late write error would
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static atomic_long renames;

/* 0 when the rename should go ahead, -1 (errno set) when it fails here. */
static int Fault(int fromFolder, const char* from) {
  const char* plan = getenv("VKZ_FAULT_RENAME");
  if (plan == NULL) return 0;
  char* rest = NULL;
  const long at = strtol(plan, &rest, 10);
  if (atomic_fetch_add(&renames, 1) + 1 != at || rest == NULL || *rest != ':') return 0;
  ++rest;
  if (strncmp(rest, "errno=", 6) == 0) {
    errno = atoi(rest + 6);
    return -1;
  }
  if (strncmp(rest, "signal=", 7) == 0) raise(atoi(rest + 7));
  if (strcmp(rest, "unlink") == 0) unlinkat(fromFolder, from, 0);
  return 0;
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
  static int (*real)(int, const char*, int, const char*, unsigned int);
  if (real == NULL) real = (int (*)(int, const char*, int, const char*, unsigned int))dlsym(RTLD_NEXT, "renameat2");
  if (Fault(fromFolder, from) != 0) return -1;
  return real(fromFolder, from, toFolder, to, flags);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  static int (*real)(int, const char*, int, const char*);
  if (real == NULL) real = (int (*)(int, const char*, int, const char*))dlsym(RTLD_NEXT, "renameat");
  if (Fault(fromFolder, from) != 0) return -1;
  return real(fromFolder, from, toFolder, to);
}

static atomic_long writes;

ssize_t write(int fd, const void* data, size_t size) {
  static ssize_t (*real)(int, const void*, size_t);
  if (real == NULL) real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  const char* plan = getenv("VKZ_FAULT_WRITE");
  if (plan != NULL) {
    char* rest = NULL;
    const long at = strtol(plan, &rest, 10);
    if (atomic_fetch_add(&writes, 1) + 1 == at && rest != NULL && strcmp(rest, ":stop") == 0) raise(SIGSTOP);
  }
  return real(fd, data, size);
}

static void Log(const char* call) {
  const char* path = getenv("VKZ_FAULT_LOG");
  if (path == NULL) return;
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  char line[32];
  const int n = snprintf(line, sizeof line, "%s\n", call);
  if (write(fd, line, (size_t)n) < 0) {
    /* the test sees the line missing */
  }
  close(fd);
}

/* The errno the plan gives this sync call, or 0. */
static int SyncFault(const char* call) {
  const char* plan = getenv("VKZ_FAULT_SYNC");
  const size_t length = strlen(call);
  if (plan == NULL || strncmp(plan, call, length) != 0 || strncmp(plan + length, ":errno=", 7) != 0) return 0;
  return atoi(plan + length + 7);
}

#define LOGGED(name, signature, arguments)                              \
  int name signature {                                                  \
    static int(*real) signature;                                        \
    if (real == NULL) real = (int(*) signature)dlsym(RTLD_NEXT, #name); \
    Log(#name);                                                         \
    const int fault = SyncFault(#name);                                 \
    if (fault != 0) {                                                   \
      errno = fault;                                                    \
      return -1;                                                        \
    }                                                                   \
    return real arguments;                                              \
  }

LOGGED(fsync, (int fd), (fd))
LOGGED(fdatasync, (int fd), (fd))
LOGGED(syncfs, (int fd), (fd))

static atomic_long matchingCloses;

/* The errno the plan gives a close of `fd`, or 0. */
static int CloseFault(int fd) {
  const char* plan = getenv("VKZ_FAULT_CLOSE");
  char* text = NULL;
  const long at = plan == NULL ? 0 : strtol(plan, &text, 10);
  const char* colon = text == NULL || *text != ':' ? NULL : strstr(++text, ":errno=");
  if (colon == NULL) return 0;
  char link[64];
  char path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = readlink(link, path, sizeof path);
  if (length < 0) return 0;
  if (memmem(path, (size_t)length, text, (size_t)(colon - text)) == NULL) return 0;
  return atomic_fetch_add(&matchingCloses, 1) + 1 == at ? atoi(colon + 7) : 0;
}

int close(int fd) {
  static int (*real)(int);
  if (real == NULL) real = (int (*)(int))dlsym(RTLD_NEXT, "close");
  const int fault = CloseFault(fd);
  const int result = real(fd);
  if (fault == 0) return result;
  errno = fault;
  return -1;
}
