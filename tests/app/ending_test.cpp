// The program's guard for its standard streams, in a child process of its own.
#include "app/ending.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// With a standard stream closed at start, a pipe or socket made later would take its number, and
// log lines would go into MPlayer's command channel. And a log line to an output whose reader has
// gone is dropped: the program lives on.
TEST(Ending, StandardStreamsStayOpenAndABrokenOutputIsNotFatal) {
  int reader[2];
  ASSERT_EQ(pipe(reader), 0);
  close(reader[0]);  // nobody reads any more
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(reader[1], STDOUT_FILENO);
    close(reader[1]);
    close(STDIN_FILENO);
    close(STDERR_FILENO);
    GuardStandardStreams();
    int later[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, later) != 0 || later[0] <= 2 || later[1] <= 2) _exit(2);
    if (write(STDOUT_FILENO, "line\n", 5) != -1) _exit(3);
    _exit(0);
  }
  close(reader[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: a new descriptor took a standard stream's number; 3: the write went through";
}

}  // namespace
