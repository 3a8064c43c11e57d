// The private folder for files handed to the desktop: where it is made, who may enter it, and that
// it goes with everything in it.
#include "host/runtimefolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "pictures.h"
#include "testsupport.h"

namespace {

// Sets an environment variable for one test, putting back what was there.
struct EnvironmentValue {
  std::string name;
  bool had;
  std::string was;
  // An unset variable and an empty one are told apart by had, which the destructor needs to
  // restore either state. The old value is copied before setenv, since the pointer from getenv may
  // not survive the change.
  EnvironmentValue(const char* n, const char* value) : name(n), had(std::getenv(n) != nullptr) {
    if (had) was = std::getenv(n);
    if (value) {
      setenv(n, value, 1);
    } else {
      unsetenv(n);
    }
  }
  ~EnvironmentValue() {
    if (had) {
      setenv(name.c_str(), was.c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
};

// Cuts at the last slash, so "/tmp/ondrel-x/a.png" gives "/tmp/ondrel-x". Applied twice it gives
// the base folder.
std::string Folder(const std::string& path) { return path.substr(0, path.rfind('/')); }

// A failed stat gives 0, which can never pass for the expected 0700.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

}  // namespace

TEST(RuntimeFolder, PrivateFolderInTheRuntimeFolderElseTheTemporaryOneRemovedWhole) {
  ScratchDir runtime, temporary;
  struct Case {
    const char* what;
    const char* runtimedir;  // XDG_RUNTIME_DIR; null: unset
    std::string expectedBase;
  } cases[] = {
      {"the user's runtime folder", runtime.path.c_str(), runtime.path},
      {"no runtime folder", nullptr, temporary.path},
      {"a relative runtime folder", "run", temporary.path},
      {"a runtime folder that is not there", "/nonexistent/run", temporary.path},
  };
  const std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', 1, 2, 3};
  for (const Case& c : cases) {
    EnvironmentValue xdg("XDG_RUNTIME_DIR", c.runtimedir);
    // Set in every round, so the first case also shows that a usable runtime folder wins over the
    // temporary one.
    EnvironmentValue tmp("TMPDIR", temporary.path.c_str());
    const std::string first = WriteRuntimeFile("cover-1.png", bytes);
    const std::string second = WriteRuntimeFile("cover-2.png", {1});
    ASSERT_FALSE(first.empty()) << c.what;
    const std::string folder = Folder(first);
    EXPECT_EQ(Folder(folder), c.expectedBase) << c.what;
    EXPECT_EQ(folder.substr(folder.rfind('/') + 1, 7), "ondrel-") << c.what;
    EXPECT_EQ(Folder(second), folder) << "one folder for the run: " << c.what;
    // The mask drops the file type bits and leaves the permissions: the owner alone may enter.
    EXPECT_EQ(ModeOf(folder) & 0777, 0700u) << c.what;
    EXPECT_EQ(ReadBytes(first), bytes) << c.what;
    // No partly written companion may remain beside the finished file.
    EXPECT_FALSE(access((first + ".part").c_str(), F_OK) == 0) << c.what;
    RemoveRuntimeFile(second);
    EXPECT_NE(access(second.c_str(), F_OK), 0) << c.what;
    EXPECT_EQ(access(first.c_str(), F_OK), 0) << c.what;
    // Successive writes share one folder, so it has to go before the next case expects one under
    // another base.
    RemoveRuntimeFolder();
    EXPECT_NE(access(folder.c_str(), F_OK), 0) << "removed with its files: " << c.what;
  }
  RemoveRuntimeFolder();  // nothing left to remove: no harm
}

TEST(RuntimeFolder, AFileThatCannotBeWrittenGivesNoPathAndALogLine) {
  ScratchDir runtime;
  EnvironmentValue xdg("XDG_RUNTIME_DIR", runtime.path.c_str());
  StartLogCapture();
  const std::string written = WriteRuntimeFile("no/such/cover.png", {1, 2});
  const std::string log = StopLogCapture();
  EXPECT_EQ(written, "");
  // Only the start is compared, because the rest of the folder's name after "ondrel-" is not
  // fixed.
  EXPECT_EQ(log.rfind("Runtime folder: cannot write " + runtime.path + "/ondrel-", 0), 0u) << log;
  RemoveRuntimeFolder();
}
