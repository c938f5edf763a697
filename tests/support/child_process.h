#pragma once
// Runs part of a test in a forked child process, so that it can take a process-wide limit (the largest
// file it may write) or be killed in the middle of a write without harming the test program. The
// child runs only the function and leaves by _exit, without the test program's exit handlers; it
// must not touch the GPU (the parent's context threads do not exist in it).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kaz_test {

struct ChildEnd {
    int exitCode = -1;  // the function's result, or -1 when the child was killed
    int signal = 0;     // the signal that killed it, or 0
};

// body's result (0 to 255) becomes the child's exit code.
ChildEnd run_in_child(const std::function<int()>& body);

// A program run to its end, with what it wrote.
struct ProgramEnd : ChildEnd {
    std::string out, err;
};
// Runs the program (argv[0] its path) in a process of its own, with this process's environment
// changed by `environment` ("NAME=value" entries, set in order), and gives its end and its output.
// A program is loaded afresh, so an environment the dynamic linker reads (LD_LIBRARY_PATH) takes
// effect, as it cannot in a forked child.
ProgramEnd run_program(const std::vector<std::string>& argv, const std::vector<std::string>& environment);

enum class AtFileLimit {
    writeFails,     // a write past the limit fails with EFBIG
    processKilled,  // the kernel kills the process with SIGXFSZ, as a kill in mid-write would
};
// From now on no file of this process grows past bytes (RLIMIT_FSIZE): for run_in_child's body.
void limit_file_size(std::uint64_t bytes, AtFileLimit at);

// From now on the process may map no more than `headroom` bytes beyond what it has mapped now
// (RLIMIT_AS), so that larger allocations fail as on a machine with less memory: for run_in_child's
// body.
void limit_address_space(std::uint64_t headroom);

// The process's peak resident memory so far, in KiB. In a fresh child it starts at the parent's
// resident size at the fork, so a difference measured inside the child is what the child took.
long peak_resident_kib();

}  // namespace kaz_test
