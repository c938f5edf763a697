/*
 * Compares kaz__collision_cast_ray_buffer with the literal cast on three small triangle sets, each
 * under 36 region tree settings. Each setting builds a model, and both casts take the same
 * segments from rewound buffers. The final positions of the two buffers are compared as well as
 * the results, so a different path through the data counts even when the hits agree. Differences
 * are counted and printed rather than asserted.
 */
#include <gtest/gtest.h>
#include <random>
#include <kaz/collision/cast_ray.h>
#include <kaz/runtime/buffer.h>
#include "tests/collision/collision_fixture.h"
#include "tests/collision/literal_collision.h"
namespace kaz_test { namespace {
std::vector<Triangle9> box(double x0, double y0, double z0, double x1, double y1, double z1) {
    // The bits of a corner's index choose its coordinates: 1 for x1, 2 for y1, 4 for z1. Corner 5
    // is therefore (x1, y0, z1).
    const double c[8][3] = {{x0,y0,z0},{x1,y0,z0},{x0,y1,z0},{x1,y1,z0},{x0,y0,z1},{x1,y0,z1},{x0,y1,z1},{x1,y1,z1}};
    // Two triangles a face, in the order z0, z1, y0, y1, x0, x1.
    const int f[12][3] = {{0,2,1},{1,2,3},{4,5,6},{5,7,6},{0,1,4},{1,5,4},{2,6,3},{3,6,7},{0,4,2},{2,4,6},{1,3,5},{3,7,5}};
    std::vector<Triangle9> out;
    for (auto& t : f) { Triangle9 tt; for (int v=0;v<3;v++) for(int k=0;k<3;k++) tt[3*v+k]=c[t[v]][k]; out.push_back(tt);} return out;
}
TEST(Probe, ClosedBox) {
    std::vector<std::vector<Triangle9>> levels;
    // A floor of two triangles with a closed tetrahedron floating above it, from z = 10 to z = 30.
    levels.push_back({{0,0,0, 100,0,0, 100,100,0}, {0,0,0, 100,100,0, 0,100,0},
        {40,40,10, 60,40,10, 50,60,10}, {40,40,10, 50,50,30, 60,40,10},
        {60,40,10, 50,50,30, 50,60,10}, {50,60,10, 50,50,30, 40,40,10}});
    { auto l = box(30,30,0,70,70,40); l.insert(l.begin(), {{0,0,0, 100,0,0, 100,100,0}}); l.insert(l.begin()+1, Triangle9{0,0,0, 100,100,0, 0,100,0}); levels.push_back(l); }
    levels.push_back(box(30,30,0,70,70,40));
    int li = 0;
    for (auto& t : levels) { ++li;
    for (int depth : {5, 6, 7}) for (int per : {0, 1, 2, 4}) for (double pad : {0.0, 2.0, 8.0}) {
    RegionTreeParams p; p.maxDepth = depth; p.maxTrianglesPerLeaf = per; p.padding = pad;
    CollisionData d = kaz_build_collision_data(t, p);
    ASSERT_TRUE(d.error.empty());
    CollisionModel m(d);
    const ModelRecord& r = m.record();
    // Seeded anew for each setting, so all settings of a run meet the same segments.
    std::mt19937 g(1); std::uniform_real_distribution<double> u(-20, 120), z(-20, 50);
    int diff = 0, n = 0;
    for (int i = 0; i < 4000; ++i) {
        double s[6] = {u(g), u(g), z(g), u(g), u(g), z(g)};
        // Odd segments are made vertical, with no extent in x or y.
        if (i % 2) { s[3] = s[0]; s[4] = s[1]; }
        // The six draws above are still made, so this fixed segment does not shift the random ones
        // after it.
        if (i == 0) { double q[6] = {46.3718, -6.5153, 38, 46.3718, -6.5153, -12}; for (int k=0;k<6;k++) s[k]=q[k]; }
        // Both casts must start from position 0, since where they end is part of the comparison.
        rt::buffer_seek(r.colTriBuffer, rt::buffer_seek_start, 0);
        rt::buffer_seek(r.colRegionBuffer, rt::buffer_seek_start, 0);
        auto a = kaz_literal::cast_ray_buffer(m.id(), s[0],s[1],s[2],s[3],s[4],s[5], kaz_literal::kUnlimitedPasses);
        auto pa = rt::buffer_tell(r.colTriBuffer), qa = rt::buffer_tell(r.colRegionBuffer);
        rt::buffer_seek(r.colTriBuffer, rt::buffer_seek_start, 0);
        rt::buffer_seek(r.colRegionBuffer, rt::buffer_seek_start, 0);
        auto b = kaz__collision_cast_ray_buffer(m.id(), s[0],s[1],s[2],s[3],s[4],s[5]);
        auto pb = rt::buffer_tell(r.colTriBuffer), qb = rt::buffer_tell(r.colRegionBuffer);
        ++n;
        if (pa != pb || qa != qb || !same_bits(a, b)) { if (diff < 2) printf("level %d depth %d per %d pad %g seg %g %g %g -> %g %g %g: tri %ld vs %ld, reg %ld vs %ld\n", li, depth, per, pad, s[0],s[1],s[2],s[3],s[4],s[5], (long)pa,(long)pb,(long)qa,(long)qb); ++diff; }
    }
    if (diff) printf("level %d depth %d per %d pad %g: %d of %d differ\n", li, depth, per, pad, diff, n);
    }}
}
}}
