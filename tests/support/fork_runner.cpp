// Runs every selected test in a child forked from this process before any
// test has run. The system under test keeps its state in globals and reads
// each KS_ switch once per process, so a test needs a process of its own; a
// fork gives it one at a fraction of the cost of starting the program again
// (the sanitizers' start-up and the shared libraries' loading are paid once).
#include "tests/support/fork_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace kstest {

namespace {

// gtest's filter syntax: positive patterns, then '-' and negative ones, each
// list separated by ':'; '*' and '?' are wildcards.
bool Glob(const char* p, const char* s) {
  for (; *p; ++p, ++s) {
    if (*p == '*') {
      for (;; ++s) {
        if (Glob(p + 1, s)) return true;
        if (!*s) return false;
      }
    }
    if (!*s || (*p != '?' && *p != *s)) return false;
  }
  return !*s;
}

bool MatchesAny(const std::string& patterns, const std::string& name) {
  std::size_t at = 0;
  while (at <= patterns.size()) {
    std::size_t end = patterns.find(':', at);
    if (end == std::string::npos) end = patterns.size();
    if (end > at && Glob(patterns.substr(at, end - at).c_str(), name.c_str())) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

bool TestFilterMatches(const std::string& filter, const std::string& name) {
  const std::size_t dash = filter.find('-');
  std::string positive = filter.substr(0, dash);
  if (positive.empty()) positive = "*";
  if (!MatchesAny(positive, name)) return false;
  return dash == std::string::npos || !MatchesAny(filter.substr(dash + 1), name);
}

namespace {

long EnvLong(const char* name, long fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  long n = std::strtol(v, &end, 10);
  return *end == '\0' && n >= 0 ? n : fallback;
}

double NowSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Child {
  std::string name;
  pid_t pid = -1;
  int out = -1;  // read end of the child's combined output
  std::string output;
  double started = 0;
  bool timedOut = false;
  std::string tmp;  // the test's own TMPDIR, removed when it ends
};

// Selected tests in gtest's order, with its sharding applied (ctest may run
// one program as several shards).
std::vector<std::string> SelectedTests() {
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  const std::string filter = GTEST_FLAG_GET(filter);
  const bool disabledToo = GTEST_FLAG_GET(also_run_disabled_tests);
  const long shards = EnvLong("GTEST_TOTAL_SHARDS", 1);
  const long shard = EnvLong("GTEST_SHARD_INDEX", 0);
  std::vector<std::string> names;
  long index = 0;
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const testing::TestSuite& suite = *unit.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const testing::TestInfo& info = *suite.GetTestInfo(j);
      const std::string name = std::string(suite.name()) + "." + info.name();
      const bool disabled = std::strncmp(suite.name(), "DISABLED_", 9) == 0 ||
                            std::strncmp(info.name(), "DISABLED_", 9) == 0;
      if ((disabled && !disabledToo) || !TestFilterMatches(filter, name)) continue;
      if (shards <= 1 || index % shards == shard) names.push_back(name);
      ++index;
    }
  }
  return names;
}

// A folder of the test's own for TMPDIR: whatever the test leaves there (a
// death test's child, a test that ends the process without unwinding) goes
// with it when the test ends.
std::string MakeTestTmp() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/kstest-run.XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

void RemoveTestTmp(const std::string& dir) {
  if (dir.empty()) return;
  namespace fs = std::filesystem;
  std::error_code ec;
  // A test may have taken the permissions away from a folder it made.
  for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(dir, ec);
}

[[noreturn]] void RunInChild(const std::string& name, const std::string& tmp, int outFd) {
  if (!tmp.empty()) setenv("TMPDIR", tmp.c_str(), 1);
  dup2(outFd, STDOUT_FILENO);
  dup2(outFd, STDERR_FILENO);
  close(outFd);
  unsetenv("GTEST_TOTAL_SHARDS");
  unsetenv("GTEST_SHARD_INDEX");
  unsetenv("GTEST_SHARD_STATUS_FILE");
  GTEST_FLAG_SET(filter, name);
  const int rc = RUN_ALL_TESTS();
  std::fflush(nullptr);
  // No exit handlers: worker threads the test left running are simply dropped.
  _exit(rc);
}

bool Start(Child* c) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  c->tmp = MakeTestTmp();
  std::fflush(nullptr);
  // _Fork skips the fork handlers: the sanitizers' handler locks and walks
  // their whole stack-trace table on every fork, which costs more than most
  // tests. This process has no other thread, so no lock can be held here.
  const pid_t pid = _Fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    RemoveTestTmp(c->tmp);
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    RunInChild(c->name, c->tmp, fds[1]);
  }
  close(fds[1]);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  c->pid = pid;
  c->out = fds[0];
  c->started = NowSeconds();
  return true;
}

void Drain(Child* c) {
  char buf[65536];
  for (;;) {
    const ssize_t n = read(c->out, buf, sizeof buf);
    if (n > 0) {
      c->output.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EINTR)) {
      return;
    }
  }
}

// KS_TEST_COST_LOG names a file that gets a line per test: the program, the
// test and the CPU seconds of its process with every process it waited for
// (scripts/suite-costs sums them into tests/suite-costs.txt).
void LogCost(const std::string& test, const rusage& usage) {
  const char* path = std::getenv("KS_TEST_COST_LOG");
  if (!path || !*path) return;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  const double cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "cost %s %s %.3f\n", program_invocation_short_name, test.c_str(), cpu);
    std::fclose(f);
  }
}

}  // namespace

bool ShouldForkEachTest() {
  // gtest's own modes: listing, and the re-executed child of a death test.
  if (GTEST_FLAG_GET(list_tests) || !GTEST_FLAG_GET(internal_run_death_test).empty()) return false;
  const char* inProcess = std::getenv("KS_TEST_IN_PROCESS");
  return !(inProcess && *inProcess && std::strcmp(inProcess, "0") != 0);
}

int RunEachTestForked() {
  // The demo deployments one test writes, the next ones copy
  // (tools/discbuilder/deploy_cache.h); the folder lasts for this run.
  std::unique_ptr<TempDir> demoCache;
  if (!std::getenv("KS_DEMO_CACHE")) {
    demoCache = std::make_unique<TempDir>();
    setenv("KS_DEMO_CACHE", demoCache->path().c_str(), 1);
  }
  const std::vector<std::string> names = SelectedTests();
  const long jobs = std::max(1L, EnvLong("KS_TEST_JOBS", 1));
  // A hang guard only: a loaded machine may run a test several times slower
  // than a quiet one, so the limit is far above any test's own time.
  const double timeout = static_cast<double>(EnvLong("KS_TEST_TIMEOUT", 1500));
  const bool verbose = EnvLong("KS_TEST_VERBOSE", 0) != 0;
  std::vector<Child> running;
  std::vector<std::string> failed;
  int passed = 0, skipped = 0;
  std::size_t next = 0;
  const double begin = NowSeconds();
  printf("[==========] Running %zu tests, each in its own process (%ld at a time).\n", names.size(), jobs);
  fflush(stdout);

  while (next < names.size() || !running.empty()) {
    while (next < names.size() && static_cast<long>(running.size()) < jobs) {
      Child c;
      c.name = names[next++];
      if (!Start(&c)) {
        printf("[  FAILED  ] %s (could not start: %s)\n", c.name.c_str(), std::strerror(errno));
        failed.push_back(c.name);
        continue;
      }
      running.push_back(std::move(c));
    }
    std::vector<pollfd> fds;
    for (const Child& c : running) fds.push_back({c.out, POLLIN, 0});
    poll(fds.data(), fds.size(), 200);
    for (std::size_t i = 0; i < running.size();) {
      Child& c = running[i];
      Drain(&c);
      int status = 0;
      rusage usage{};
      const pid_t done = wait4(c.pid, &status, WNOHANG, &usage);
      if (done == 0) {
        if (!c.timedOut && NowSeconds() - c.started > timeout) {
          kill(c.pid, SIGKILL);
          c.timedOut = true;
        }
        ++i;
        continue;
      }
      // The pipe may still hold output written just before the exit; a
      // grandchild that kept it open must not hold this loop up.
      Drain(&c);
      close(c.out);
      RemoveTestTmp(c.tmp);
      if (done == c.pid) LogCost(c.name, usage);
      const long ms = static_cast<long>((NowSeconds() - c.started) * 1000.0);
      const bool ok = done == c.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !c.timedOut;
      if (ok && c.output.find("[  SKIPPED ] 1 test") != std::string::npos) ++skipped;
      if (ok) {
        ++passed;
        if (verbose) fputs(c.output.c_str(), stdout);
        printf("[       OK ] %s (%ld ms)\n", c.name.c_str(), ms);
      } else {
        fputs(c.output.c_str(), stdout);
        if (c.timedOut) printf("[  FAILED  ] %s (killed after %.0f s)\n", c.name.c_str(), timeout);
        else if (WIFSIGNALED(status)) printf("[  FAILED  ] %s (signal %d, %ld ms)\n", c.name.c_str(), WTERMSIG(status), ms);
        else printf("[  FAILED  ] %s (%ld ms)\n", c.name.c_str(), ms);
        failed.push_back(c.name);
      }
      fflush(stdout);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  printf("[==========] %zu tests ran. (%ld ms total)\n", names.size(),
         static_cast<long>((NowSeconds() - begin) * 1000.0));
  printf("[  PASSED  ] %d tests.\n", passed);
  if (!failed.empty()) {
    printf("[  FAILED  ] %zu tests, listed below:\n", failed.size());
    for (const std::string& n : failed) printf("[  FAILED  ] %s\n", n.c_str());
  }
  printf("%d passed, %zu failed, %d skipped\n", passed - skipped, failed.size(), skipped);
  fflush(stdout);
  return failed.empty() ? 0 : 1;
}

}  // namespace kstest
