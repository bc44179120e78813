// Process ids for the clean-ups that keep a live writer's temporary file:
// one of a process that runs for the helper's scope, one that never runs.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace kstest {

// Above the largest id the kernel hands out (2^22), so no process has it.
inline const std::string kEndedPid = "5000001";

// A child that waits until the scope ends, then is killed and reaped.
class OtherProcess {
 public:
  OtherProcess() {
    pid_ = fork();
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
      for (;;) pause();
    }
  }
  ~OtherProcess() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  OtherProcess(const OtherProcess&) = delete;
  OtherProcess& operator=(const OtherProcess&) = delete;
  std::string pid() const { return std::to_string(static_cast<long>(pid_)); }

 private:
  pid_t pid_ = -1;
};

}  // namespace kstest
