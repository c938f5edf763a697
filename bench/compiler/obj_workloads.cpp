/*
 * Streams two synthetic OBJ texts into a file the caller has opened, and hashes a block of bytes
 * as hex. Both writers emit positions, texture coordinates and normals in the same vertex order,
 * so one number serves all three parts of a face corner. Neither closes the file or looks at a
 * failed write.
 */
#include "bench/compiler/obj_workloads.h"

#include <openssl/sha.h>

#include <cmath>

#include "bench/support/workload_random.h"

namespace kaz::bench {

void write_obj_terrain(std::FILE* out, int quads, double cell) {
    const int side = quads + 1;
    std::fprintf(out, "# terrain grid %d x %d quads, cell %g\no terrain\n", quads, quads, cell);
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            const double x = cell * i, y = cell * j;
            std::fprintf(out, "v %.4f %.4f %.4f\n", x, y, terrain_height(x, y));
        }
    }
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i)
            std::fprintf(out, "vt %.6f %.6f\n", double(i) / quads, double(j) / quads);
    }
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            const double x = cell * i, y = cell * j;
            const double dhdx =
                40.0 / 97 * std::cos(x / 97) * std::cos(y / 131) + 10.0 / 23 * std::cos(x / 23);
            const double dhdy = -40.0 / 131 * std::sin(x / 97) * std::sin(y / 131);
            // With z fixed at 1 before scaling, the length is never below 1, so the division needs
            // no guard.
            const double nx = -dhdx, ny = -dhdy, nz = 1;
            const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
            std::fprintf(out, "vn %.6f %.6f %.6f\n", nx / length, ny / length, nz / length);
        }
    }
    for (int j = 0; j < quads; ++j) {
        for (int i = 0; i < quads; ++i) {
            // OBJ counts from 1. With 1024 quads a side, the first quad has corners 1, 2, 1027 and
            // 1026, and both triangles share the diagonal 1 to 1027.
            const int v00 = j * side + i + 1, v10 = v00 + 1, v11 = v00 + side + 1, v01 = v00 + side;
            std::fprintf(out, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", v00, v00, v00, v10, v10, v10, v11, v11, v11);
            std::fprintf(out, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", v00, v00, v00, v11, v11, v11, v01, v01, v01);
        }
    }
}

void write_obj_long_face(std::FILE* out, std::size_t lineBytes) {
    constexpr int kVertices = 1000;
    for (int k = 0; k < kVertices; ++k) std::fprintf(out, "v %d %d 0\n", k % 40, k / 40);
    for (int k = 0; k < kVertices; ++k) std::fprintf(out, "vt %.3f %.3f\n", (k % 40) / 40.0, (k / 40) / 25.0);
    for (int k = 0; k < kVertices; ++k) std::fprintf(out, "vn 0 0 1\n");
    std::size_t written = static_cast<std::size_t>(std::fprintf(out, "f"));
    // The length is tested before each corner, so the line can pass lineBytes by up to 14 bytes:
    // the longest corner, " 1000/1000/1000", takes 15.
    for (int k = 0; written < lineBytes; k = (k + 1) % kVertices)
        written += static_cast<std::size_t>(std::fprintf(out, " %d/%d/%d", k + 1, k + 1, k + 1));
    std::fprintf(out, "\n");
}

std::string sha256_hex(const void* data, std::size_t size) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(static_cast<const unsigned char*>(data), size, digest);
    std::string hex;
    for (const unsigned char byte : digest) {
        static constexpr char kDigits[] = "0123456789abcdef";
        // High half first: 0x3f becomes "3f".
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

}  // namespace kaz::bench
