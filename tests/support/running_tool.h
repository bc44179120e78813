// A tool run beside the test, its standard error read as it goes: for tests
// that hold one writer at a point it reports (a test pause) while another
// runs, and let it go on when the other has got as far as it can.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace kstest {

// A tool run through the shell with its standard error on a pipe and,
// when `feed` is given, its standard input on another, whose writing end
// *feed is this process's (the tool reads to its end when this one closes
// it). Neither end reaches another child.
struct Running {
  pid_t pid = -1;
  int err = -1;   // the tool's standard error
  std::string said;
};

inline Running Start(const std::string& command, int* feed) {
  int err[2], in[2] = {-1, -1};
  Running r;
  if (pipe2(err, O_CLOEXEC) != 0 || (feed && pipe2(in, O_CLOEXEC) != 0)) return r;
  r.pid = fork();
  if (r.pid == 0) {
    dup2(err[1], 2);
    if (feed) dup2(in[0], 0);
    const std::string line = "exec " + command + (feed ? "" : " </dev/null");
    execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(err[1]);
  r.err = err[0];
  if (feed) {
    close(in[0]);
    *feed = in[1];
  }
  return r;
}

// Reads what `r` says until it has said `line` or its standard error ends;
// whether it said it.
inline bool ReadUntil(Running* r, const std::string& line) {
  char buffer[4096];
  while (r->said.find(line) == std::string::npos) {
    const ssize_t n = read(r->err, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    r->said.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// The status the child `pid` ends with (128 + the signal that ended it).
inline int WaitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace kstest
