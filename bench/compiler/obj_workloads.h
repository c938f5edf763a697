// The OBJ texts of the import benchmarks: the W4 terrain (and smaller grids of the same shape) and a
// file whose one face line is very long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace kaz::bench {

// W4: 1024 x 1024 quads of cell 2. Its size and SHA-256 are fixed by the workload's definition.
inline constexpr int kW4Quads = 1024;
inline constexpr double kW4Cell = 2;
inline constexpr std::uint64_t kW4Bytes = 220388156;
inline constexpr const char* kW4Sha256 = "830193f6216849ec2d369de09c2f30f85cf705140cfc07dae3ded03846cc8daa";

// The terrain of the level workloads on quads x quads cells: a comment, "o terrain", every vertex's
// "v", then every "vt", then every "vn" (the analytic normal), then two "f p/t/n" lines per quad.
void write_obj_terrain(std::FILE* out, int quads, double cell);

// A few vertex lines, then one face line of about lineBytes bytes whose corners "k/k/k" run over
// the vertices again and again.
void write_obj_long_face(std::FILE* out, std::size_t lineBytes);

// Lower-case hex SHA-256 of the bytes.
std::string sha256_hex(const void* data, std::size_t size);

}  // namespace kaz::bench
