/* Loaded with LD_PRELOAD into the vkz binary by the tests: the first time an
 * output is put in place (linkat, renameat, renameat2), a byte is appended to
 * the file TOUCH_ON_LINK names first. For vkz c that is after the second
 * pass has read every input and before the run ends: a file changed there is
 * one the run cannot see changing. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <unistd.h>

static atomic_int touched;

static void Touch(void) {
  const char* path = getenv("TOUCH_ON_LINK");
  if (path == NULL || atomic_exchange(&touched, 1) != 0) return;
  const int fd = open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return;
  if (write(fd, "!", 1) != 1) { /* the test sees the file unchanged */
  }
  close(fd);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  static int (*real)(int, const char*, int, const char*, int);
  if (real == NULL) real = (int (*)(int, const char*, int, const char*, int))dlsym(RTLD_NEXT, "linkat");
  Touch();
  return real(fromFolder, from, toFolder, to, flags);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  static int (*real)(int, const char*, int, const char*);
  if (real == NULL) real = (int (*)(int, const char*, int, const char*))dlsym(RTLD_NEXT, "renameat");
  Touch();
  return real(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
  static int (*real)(int, const char*, int, const char*, unsigned int);
  if (real == NULL) real = (int (*)(int, const char*, int, const char*, unsigned int))dlsym(RTLD_NEXT, "renameat2");
  Touch();
  return real(fromFolder, from, toFolder, to, flags);
}
