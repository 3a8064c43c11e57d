/* Preloaded into the program by the end-to-end tests: getpwuid reports
 * ONDREL_TEST_USER_HOME as the user's home folder, so a run without HOME uses
 * a scratch folder instead of the real user's. The program's own children do
 * not inherit it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pwd.h>
#include <stdlib.h>

__attribute__((constructor)) static void KeepFromChildren(void) { unsetenv("LD_PRELOAD"); }

struct passwd* getpwuid(uid_t uid) {
  static struct passwd entry;
  struct passwd* (*real)(uid_t) = (struct passwd * (*)(uid_t)) dlsym(RTLD_NEXT, "getpwuid");
  struct passwd* found = real ? real(uid) : NULL;
  const char* home = getenv("ONDREL_TEST_USER_HOME");
  if (!found || !home) return found;
  entry = *found;
  entry.pw_dir = (char*)home;
  return &entry;
}
