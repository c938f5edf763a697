// Arrays shorter than a script reads, and allocation on the hot paths.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include <kaz/math/kaz_math.h>
#include <kaz/runtime/report.h>

namespace {
// The counter is atomic because a replaced operator new serves every thread of the program. Its
// constant initialiser makes it ready before any static object's constructor allocates.
std::atomic<long> allocations{0};
}  // namespace

// Counts every allocation of the test program, so a window can assert that none happened.
void* operator new(std::size_t size) {
    // Relaxed order is enough: the count alone is read, and no other data is published through it.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failed allocation, so a request for 0
    // bytes asks for 1.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The memory came from malloc in the replaced operator new, so it must go back through free; the
// library's own delete need not match.
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may pick this sized form where it knows the size; free needs only the pointer.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using kaz::RealArray;
using kaz::Reals;

// Each script gets a view of one entry. It must still return a result of its usual length, with
// the absent entries read as 0, and report an error that begins with its own name.
TEST(Arguments, ShortArraysReadAsZeroAndNameTheScript) {
    const double one[1] = {1};
    const Reals s(one);
    struct Case {
        const char* script;
        std::function<std::size_t()> call;  // the result's length
    } const cases[] = {
        {"kaz_vector_normalize", [&] { return kaz_vector_normalize(s).size(); }},
        {"kaz_vector_cross_product", [&] { return kaz_vector_cross_product(s, s).size(); }},
        {"kaz_vector_orthogonalize", [&] { return kaz_vector_orthogonalize(s, s).size(); }},
        {"kaz_vector_dot_product", [&] { return std::size_t(kaz_vector_dot_product(s, s)); }},
        {"kaz_vector_rotate", [&] { return kaz_vector_rotate(s, s, 1).size(); }},
        {"kaz_2d_to_3d_vector", [&] { return kaz_2d_to_3d_vector(s, 60, 1, 0, 0).size(); }},
        {"kaz_matrix_create", [&] { return kaz_matrix_create(0, 0, 0, s, s).size(); }},
        {"kaz_matrix_create_up", [&] { return kaz_matrix_create_up(0, 0, 0, s, s).size(); }},
        {"kaz_matrix_create_from_axisangle", [&] { return kaz_matrix_create_from_axisangle(s, 1).size(); }},
        {"kaz_matrix_create_from_dualquat", [&] { return kaz_matrix_create_from_dualquat(s).size(); }},
        {"kaz_matrix_invert_orientation", [&] { return kaz_matrix_invert_orientation(s).size(); }},
        {"kaz_quat_normalize", [&] { return kaz_quat_normalize(s).size(); }},
        {"kaz_quat_multiply", [&] { return kaz_quat_multiply(s, s).size(); }},
        {"kaz_quat_get_to", [&] { return kaz_quat_get_to(s).size(); }},
        {"kaz_quat_get_si", [&] { return kaz_quat_get_si(s).size(); }},
        {"kaz_quat_get_up", [&] { return kaz_quat_get_up(s).size(); }},
        {"kaz_quat_dot", [&] { return std::size_t(kaz_quat_dot(s, s)); }},
        {"kaz_quat_get_conjugate", [&] { return kaz_quat_get_conjugate(s).size(); }},
        {"kaz_dualquat_create_from_matrix", [&] { return kaz_dualquat_create_from_matrix(s).size(); }},
        {"kaz_dualquat_normalize", [&] { return kaz_dualquat_normalize(s).size(); }},
        {"kaz_dualquat_get_translation", [&] { return kaz_dualquat_get_translation(s).size(); }},
        {"kaz_dualquat_set_translation", [&] { return kaz_dualquat_set_translation(s, 1, 2, 3).size(); }},
        {"kaz_dualquat_get_conjugate", [&] { return kaz_dualquat_get_conjugate(s).size(); }},
        {"kaz_dualquat_multiply", [&] { return kaz_dualquat_multiply(s, s).size(); }},
        {"kaz_dualquat_lerp", [&] { return kaz_dualquat_lerp(s, s, 0.5).size(); }},
        {"kaz_dualquat_transform_vector", [&] { return kaz_dualquat_transform_vector(s, 1, 2, 3).size(); }},
        {"kaz_dualquat_sclerp", [&] { return kaz_dualquat_sclerp(s, s, 0.5).size(); }},
        {"kaz_line_plane_intersection",
         [&] { return kaz_line_plane_intersection(s, s, s, s).has_value() ? 3u : 0u; }},
        {"kaz_line_triangle_intersection",
         [&] { return kaz_line_triangle_intersection(s, s, s).has_value() ? 3u : 0u; }},
        {"kaz_tri_box_intersection",
         [&] { return std::size_t(kaz_tri_box_intersection(0, 0, 0, 1, 1, 1, s)); }},
    };
    // Matched to the cases by index. Most numbers are array lengths, but the 1 of each dot product
    // is its value, 1*1 + 0 + 0. The two 0s are intersections that miss, since start and end are
    // the same point, and the last 1 is the box test's result as a number.
    const std::size_t expectedLength[] = {4, 3, 3, 1, 3, 4, 16, 16, 16, 16, 16, 4, 4, 3, 3,
                                          3, 1, 4, 8, 8, 3, 8,  8,  8,  8,  3,  8, 0, 0, 1};
    // The loop indexes both tables with one counter, so a case added without its length must stop
    // the test here before it reads past the end.
    ASSERT_EQ(std::size(cases), std::size(expectedLength));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // A new capture for each case, so that a report of an earlier script cannot satisfy this
        // one's check.
        rt::LogCapture log;
        EXPECT_EQ(cases[i].call(), expectedLength[i]) << cases[i].script;
        // For kaz_quat_dot the text looked for is "kaz_quat_dot: an array of 1 entries".
        EXPECT_TRUE(
            log.contains(rt::LogKind::error, std::string(cases[i].script) + ": an array of 1 entries"))
            << cases[i].script;
    }
}

// The counterpart of the short arrays: with 8 and 16 entries no report of any kind may appear.
// Results are dropped because the log alone is judged.
TEST(Arguments, FullLengthArraysReportNothing) {
    rt::LogCapture log;
    const RealArray Q = kaz_dualquat_create(0.3, 0, 0, 1, 1, 2, 3);
    const RealArray M = kaz_matrix_create_from_dualquat(Q);
    kaz_dualquat_sclerp(Q, kaz_dualquat_create_identity(), 0.5);
    kaz_dualquat_create_from_matrix(M);
    kaz_2d_to_3d_vector(M, 60, 1, 0.2, 0.3);
    kaz_matrix_invert_orientation(M);
    // The 16 entries of M serve as the triangle here; its values do not matter, only that it is
    // long enough.
    kaz_tri_box_intersection(0, 0, 0, 1, 1, 1, M);
    EXPECT_TRUE(log.entries().empty());
}

TEST(Arguments, HotPathsDoNotAllocate) {
    // The inputs are built before the counter is read, so their construction stays outside the
    // measured window.
    const RealArray A = kaz_dualquat_create(0.3, 0, 0, 1, 1, 2, 3),
                    B = kaz_dualquat_create(1.1, 1, 0, 0, 0, 1, 0);
    const RealArray v{3, 4, 12};
    const long before = allocations.load();
    // Storing each result in the same array puts assignment inside the window too, not just the
    // computation.
    RealArray sink = kaz_dualquat_multiply(A, B);
    sink = kaz_dualquat_normalize(sink);
    sink = kaz_vector_normalize(v);
    sink = kaz_matrix_create_from_dualquat(A);
    sink = kaz_dualquat_transform_vector(A, 1, 2, 3);
    // The counter covers the whole program, so an allocation by any thread between the two reads
    // would fail this.
    EXPECT_EQ(allocations.load(), before);
    // The last result stored is a transformed vector, hence 3 entries.
    EXPECT_EQ(sink.size(), 3u);
}

}  // namespace
