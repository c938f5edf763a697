// Workload files the benchmarks make for themselves: big, so they live under the build folder (or
// $KAZ_BENCH_WORKLOADS) and are made again only when missing or of the wrong size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace kaz::bench {

// The path of a workload file of that name; its folder exists.
std::string workload_path(const std::string& name);

// Writes the file with write(out) unless it exists with that size (0: any size). The writer gets a
// buffered stream; a file that cannot be written, or comes out of another size, ends the program
// with a message.
void ensure_workload_file(const std::string& path, std::uint64_t size,
                          const std::function<void(std::FILE*)>& write);

// The floor of every file benchmark: the whole file in memory, read with one read loop into memory
// of its own (not zero-filled). Ends the program when it cannot be read.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
};
FileBytes read_whole_file(const std::string& path);

// Makes every block of a megabyte or more come fresh from the system and go back when freed. A road
// that runs after another's big free would otherwise find its memory already paged in, or not,
// depending on what the heap kept; the file benchmarks call it first, so both roads pay for the
// memory they write, as a load in a fresh program does.
void use_fresh_memory_for_large_blocks();

}  // namespace kaz::bench
