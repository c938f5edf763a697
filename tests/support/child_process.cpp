#include "tests/support/child_process.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <memory>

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

namespace {

// All a file holds, from its start.
std::string read_all(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char block[4096];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, n);
    return text;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// This process's environment with the entries set, each replacing one of its name.
std::vector<std::string> changed_environment(const std::vector<std::string>& set) {
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) entries.emplace_back(*e);
    for (const std::string& entry : set) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(entries, [&](const std::string& e) { return e.starts_with(name); });
        entries.push_back(entry);
    }
    return entries;
}

std::vector<char*> pointers(const std::vector<std::string>& strings) {
    std::vector<char*> list;
    for (const std::string& s : strings) list.push_back(const_cast<char*>(s.c_str()));
    list.push_back(nullptr);
    return list;
}

}  // namespace

ProgramEnd run_program(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    // Files, not pipes: the program may write more than a pipe holds before it ends.
    const std::unique_ptr<std::FILE, FileCloser> out(std::tmpfile()), err(std::tmpfile());
    ProgramEnd end;
    if (!out || !err || argv.empty()) return end;
    // Made before the fork: the child of a threaded process may only make async-signal-safe calls.
    const std::vector<std::string> env = changed_environment(environment);
    const std::vector<char*> args = pointers(argv), envp = pointers(env);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(::fileno(out.get()), STDOUT_FILENO);
        ::dup2(::fileno(err.get()), STDERR_FILENO);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return end;
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    end.out = read_all(out.get());
    end.err = read_all(err.get());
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

void limit_address_space(std::uint64_t headroom) {
    std::uint64_t pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");  // the first number: pages mapped
    if (statm != nullptr) {
        if (std::fscanf(statm, "%" SCNu64, &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    const auto mapped = pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    const rlimit limit{static_cast<rlim_t>(mapped + headroom), static_cast<rlim_t>(mapped + headroom)};
    ::setrlimit(RLIMIT_AS, &limit);
}

long peak_resident_kib() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace kaz_test
