#include "tests/support/child_process.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace kaz_test {

ChildEnd run_in_child(const std::function<int()>& body) {
    std::fflush(nullptr);  // the child must not write the parent's buffered output again
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body() & 0xFF);
    ChildEnd end;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return end;
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return end;
}

void limit_file_size(std::uint64_t bytes, AtFileLimit at) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const rlimit noCore{0, 0};  // a killed child leaves no core file behind
    if (at == AtFileLimit::processKilled) ::setrlimit(RLIMIT_CORE, &noCore);
    std::signal(SIGXFSZ, at == AtFileLimit::writeFails ? SIG_IGN : SIG_DFL);
}

long peak_resident_kib() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace kaz_test
