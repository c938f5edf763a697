// The collision queries and region lookups against their literal form (tests/collision/literal_*.cpp),
// bit for bit, on seeded random queries over levels of several shapes, in both storage forms. The
// buffer twins must also leave both buffers' read positions where the literal reads leave them, and
// neither form may report anything on sound data.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <kaz/collision/avoid.h>
#include <kaz/collision/avoid_slope.h>
#include <kaz/collision/cast_ray.h>
#include <kaz/collision/nearest_surface_point.h>
#include <kaz/collision/region_lookup.h>
#include <kaz/collision/triangle_nearest_point.h>
#include <kaz/model/globals.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/report.h>
#include "tests/collision/collision_fixture.h"
#include "tests/collision/literal_collision.h"
#include "tools/workloads/closed_solids.h"

namespace kaz_test {
namespace {

kaz::RealArray of(const NearestSurfacePoint& v) {
    return {v.minX, v.minY, v.minZ, v.returnX, v.returnY, v.returnZ};
}

// One query in its fast and literal forms: public scripts, buffer twins.
struct Query {
    std::string what;
    std::function<kaz::RealArray(int)> fast, fastTwin, literal, literalTwin;
};

// Runs the query on the model's current form (public scripts), and in the buffer form also the twins,
// comparing results and reports, and in the buffer form both buffers' read positions after each
// script: its fast and its literal form start from the same random positions.
void compare(const CollisionModel& model, const Query& q, std::mt19937& rng) {
    const ModelRecord& r = model.record();
    const bool unpacked = r.colTriGrid != nullptr;
    const std::string where = q.what + (unpacked ? " (unpacked)" : " (buffer)");
    rt::LogCapture log;
    if (unpacked) {
        const kaz::RealArray want = q.literal(model.id()), got = q.fast(model.id());
        ASSERT_TRUE(same_bits(got, want))
            << where << ": " << describe(got) << " instead of " << describe(want);
    } else {
        // The public script hands the query to its twin here: both move the read positions.
        for (const bool twin : {false, true}) {
            const std::int64_t size[2] = {rt::buffer_get_size(r.colTriBuffer),
                                          rt::buffer_get_size(r.colRegionBuffer)};
            const std::int64_t start[2] = {
                static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(size[0] + 1)),
                static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(size[1] + 1))};
            const auto from = [&] {
                rt::buffer_seek(r.colTriBuffer, rt::buffer_seek_start, start[0]);
                rt::buffer_seek(r.colRegionBuffer, rt::buffer_seek_start, start[1]);
            };
            const std::string which = where + (twin ? ", twin" : "");
            from();
            const kaz::RealArray want = (twin ? q.literalTwin : q.literal)(model.id());
            const std::int64_t wantAt[2] = {rt::buffer_tell(r.colTriBuffer),
                                            rt::buffer_tell(r.colRegionBuffer)};
            from();
            const kaz::RealArray got = (twin ? q.fastTwin : q.fast)(model.id());
            ASSERT_TRUE(same_bits(got, want))
                << which << ": " << describe(got) << " instead of " << describe(want);
            ASSERT_EQ(rt::buffer_tell(r.colTriBuffer), wantAt[0])
                << which << ": triangle buffer position, from " << start[0];
            ASSERT_EQ(rt::buffer_tell(r.colRegionBuffer), wantAt[1])
                << which << ": region buffer position, from " << start[1];
        }
    }
    ASSERT_TRUE(log.entries().empty()) << where << ": " << log.entries().front().text;
}

// The segment cast from (s0, s1, s2) to (s3, s4, s5) in its four forms.
Query cast_query(std::string what, const std::array<double, 6>& s) {
    return {std::move(what),
            [=](int m) { return kaz_collision_cast_ray(m, s[0], s[1], s[2], s[3], s[4], s[5]); },
            [=](int m) { return kaz__collision_cast_ray_buffer(m, s[0], s[1], s[2], s[3], s[4], s[5]); },
            [=](int m) {
                return kaz_literal::cast_ray(m, s[0], s[1], s[2], s[3], s[4], s[5],
                                             kaz_literal::kUnlimitedPasses);
            },
            [=](int m) {
                return kaz_literal::cast_ray_buffer(m, s[0], s[1], s[2], s[3], s[4], s[5],
                                                    kaz_literal::kUnlimitedPasses);
            }};
}

// Seeded queries over a level of `size` units: segments short and long, in every direction, some
// along the axes, some exactly on the level's grid lines (where triangles share edges), some of
// zero length, some starting outside the root cube; spheres of several radii, up vectors and slope
// bounds; nearest points.
std::vector<Query> queries(std::uint32_t seed, double size, double step, int count) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> coord(-0.15 * size, 1.15 * size), height(-10, 50), unit(0, 1);
    std::normal_distribution<double> g;
    std::vector<Query> out;
    for (int n = 0; n < count; ++n) {
        std::array<double, 6> s = {coord(rng), coord(rng), height(rng), 0, 0, 0};
        const int kind = n % 8;
        if (kind == 1 || kind == 2) {
            // On a grid line, or on a grid vertex.
            s[0] = std::round(s[0] / step) * step;
            if (kind == 2) s[1] = std::round(s[1] / step) * step;
        }
        double d[3] = {g(rng), g(rng), g(rng)};
        if (kind == 1 || kind == 2 || kind == 3) d[0] = d[1] = 0;  // straight down or up
        if (kind == 4) d[1 + static_cast<int>(rng() % 2)] = 0;
        const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const double len = kind == 5 ? 0 : (n % 3 ? 1 + unit(rng) * 40 : 20 + unit(rng) * 1.3 * size);
        for (int k = 0; k < 3; ++k) s[3 + k] = s[k] + (l > 0 ? d[k] / l * len : 0);
        out.push_back(cast_query("cast " + std::to_string(n), s));

        const double c[3] = {coord(rng), coord(rng), unit(rng) * 12 - 2};
        const double radius = std::array<double, 5>{0, 2, 5, 8, 15}[n % 5];
        double up[3] = {0, 0, 1};
        if (n % 7 == 3) up[2] = 2;
        if (n % 7 == 5) up[2] = 0;
        if (n % 7 == 6) {
            for (double& u : up) u = g(rng);
        }
        const double bounds[3][2] = {{0.75, 0.85}, {0.5, 0.5}, {0.9, 0.3}};
        const double lo = bounds[n % 3][0], hi = bounds[n % 3][1];
        out.push_back(
            {"avoid " + std::to_string(n),
             [=](int m) { return kaz_collision_avoid(m, c[0], c[1], c[2], radius, up[0], up[1], up[2]); },
             [=](int m) {
                 return kaz__collision_avoid_buffer(m, c[0], c[1], c[2], radius, up[0], up[1], up[2]);
             },
             [=](int m) { return kaz_literal::avoid(m, c[0], c[1], c[2], radius, up[0], up[1], up[2]); },
             [=](int m) {
                 return kaz_literal::avoid_buffer(m, c[0], c[1], c[2], radius, up[0], up[1], up[2]);
             }});
        out.push_back(
            {"avoid_slope " + std::to_string(n),
             [=](int m) {
                 return kaz_collision_avoid_slope(m, c[0], c[1], c[2], radius, up[0], up[1], up[2], lo, hi);
             },
             [=](int m) {
                 return kaz__collision_avoid_slope_buffer(m, c[0], c[1], c[2], radius, up[0], up[1], up[2],
                                                          lo, hi);
             },
             [=](int m) {
                 return kaz_literal::avoid_slope(m, c[0], c[1], c[2], radius, up[0], up[1], up[2], lo, hi);
             },
             [=](int m) {
                 return kaz_literal::avoid_slope_buffer(m, c[0], c[1], c[2], radius, up[0], up[1], up[2], lo,
                                                        hi);
             }});
        const auto nearest = [=](bool literal) {
            return [=](int m) {
                NearestSurfacePoint v;
                v.minX = 3;  // reset by the search
                literal ? kaz_literal::find_nearest_point(m, c[0], c[1], c[2], v)
                        : kaz__model_find_nearest_point(m, c[0], c[1], c[2], v);
                return of(v);
            };
        };
        out.push_back({"nearest point " + std::to_string(n), nearest(false), nearest(false), nearest(true),
                       nearest(true)});
    }
    return out;
}

struct LevelShape {
    std::uint32_t seed;
    int cells;
    double size;
    int depth, perLeaf;
    double padding;
};

TEST(FastMatchesLiteralTest, EveryQueryOnSeededLevelsInBothForms) {
    const LevelShape shapes[] = {
        {3, 20, 200, 0, 8, 0},  {3, 20, 200, 5, 4, 0},    {11, 24, 240, 6, 2, 8},
        {29, 16, 160, 8, 1, 4}, {41, 30, 300, 4, 12, 20}, {53, 12, 96, 3, 0, 2},
    };
    std::mt19937 rng(99);
    for (const LevelShape& shape : shapes) {
        const CollisionData data =
            seeded_level_data(shape.seed, shape.cells, shape.size, shape.depth, shape.perLeaf, shape.padding);
        ASSERT_TRUE(data.error.empty()) << data.error;
        const CollisionModel model(data);
        const std::vector<Query> qs = queries(shape.seed + 1, shape.size, shape.size / shape.cells, 300);
        const std::string level = "level " + std::to_string(shape.seed) + " depth " +
                                  std::to_string(shape.depth) + " leaf " + std::to_string(shape.perLeaf) +
                                  ": ";
        for (const bool unpacked : {false, true}) {
            if (unpacked) model.optimize();
            for (const Query& q : qs) {
                Query named = q;
                named.what = level + q.what;
                compare(model, named, rng);
                if (HasFatalFailure()) return;
            }
        }
    }
}

// Seeded segments around closed solids (each solid's bounds, lo then hi) on a level whose root cube
// has its low corner at `lo` and edge `edge`: below the ground and the solids, beside them, through
// them and out of them, along their edges, outside the root cube and across it, straight down
// anywhere, of zero length, and anywhere at all.
std::vector<Query> solid_casts(std::uint32_t seed, const std::vector<std::array<double, 6>>& solids,
                               const std::array<double, 3>& lo, double edge, int count) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> g;
    const double gaps[] = {1e-12, 1e-9, 1e-6, 0.01, 1};
    std::vector<Query> out;
    for (int n = 0; n < count; ++n) {
        const std::array<double, 6>& b = solids[static_cast<std::size_t>(n) % solids.size()];
        const auto around = [&](int k) { return lo[k] + edge * (unit(rng) * 1.6 - 0.3); };
        const auto in = [&](int k) { return b[k] + (b[3 + k] - b[k]) * unit(rng); };
        const auto gap = [&] { return gaps[rng() % std::size(gaps)] * (1 + unit(rng)); };
        const int axis = static_cast<int>(rng() % 3);
        std::array<double, 6> s{};
        switch (n % 10) {
            case 0:  // below the ground, under the solid or anywhere
                s = {n % 20 ? in(0) : around(0), in(1), -gap() - unit(rng) * 0.2 * edge, 0, 0, 0};
                for (int k = 0; k < 3; ++k) s[3 + k] = s[k] + g(rng) * 0.3 * edge * (k == 2 ? 0.1 : 1);
                break;
            case 1: {  // beside the solid, just outside one of its side faces, straight down or along it
                s = {in(0), in(1), b[5] + unit(rng) * 0.3 * edge, 0, 0, -gap() - unit(rng) * 0.2 * edge};
                const int k = axis % 2;
                s[k] = rng() % 2 ? b[3 + k] + gap() : b[k] - gap();
                s[3 + k] = s[k];
                s[4 - k] = n % 3 ? s[1 - k] : around(1 - k);
                if (n % 3 == 0) s[5] = in(2);
                break;
            }
            case 2:  // outside the root cube on one axis, at both ends
                for (int k = 0; k < 3; ++k) {
                    s[k] = around(k);
                    s[3 + k] = n % 4 ? s[k] : around(k);
                }
                if (n % 4) s[5] = around(2);
                s[axis] = rng() % 2 ? lo[axis] - gap() - unit(rng) * 0.2 * edge
                                    : lo[axis] + edge + gap() + unit(rng) * 0.2 * edge;
                s[3 + axis] =
                    rng() % 2 ? s[axis] : s[axis] + (s[axis] < lo[axis] ? -1 : 1) * unit(rng) * edge;
                break;
            case 3:  // across the root cube, from beyond one face to beyond the other
                for (int k = 0; k < 3; ++k) {
                    s[k] = lo[k] + edge * unit(rng);
                    s[3 + k] = lo[k] + edge * unit(rng);
                }
                s[axis] = lo[axis] - gap() - unit(rng) * 0.2 * edge;
                s[3 + axis] = lo[axis] + edge + gap() + unit(rng) * 0.2 * edge;
                if (rng() % 2) std::swap(s[axis], s[3 + axis]);
                break;
            case 4:  // into the solid from anywhere around it
                for (int k = 0; k < 3; ++k) {
                    s[k] = around(k);
                    s[3 + k] = in(k);
                }
                break;
            case 5:  // out of the solid, from inside it
                for (int k = 0; k < 3; ++k) {
                    s[k] = in(k);
                    s[3 + k] = n % 3 ? around(k) : in(k);
                }
                break;
            case 6: {  // along an edge of the solid's bounds, or in the plane of its bottom
                const int corner = static_cast<int>(rng() % 8);
                for (int k = 0; k < 3; ++k) s[k] = s[3 + k] = b[(corner >> k & 1) ? 3 + k : k];
                s[axis] = b[axis] - unit(rng) * 0.3 * edge;
                s[3 + axis] = b[3 + axis] + unit(rng) * 0.3 * edge;
                if (n % 3 == 0) s[2] = s[5] = b[2];
                if (rng() % 2) std::swap(s[axis], s[3 + axis]);
                break;
            }
            case 7:  // straight down from above everything, anywhere around the level
                s = {around(0), around(1), lo[2] + edge * (1 + unit(rng)),
                     0,         0,         -gap() - unit(rng) * 0.3 * edge};
                s[3] = s[0];
                s[4] = s[1];
                break;
            case 8:  // of zero length, in or around the solid
                for (int k = 0; k < 3; ++k) s[k] = s[3 + k] = n % 3 ? in(k) : around(k);
                break;
            default:  // anywhere, short or long
                for (int k = 0; k < 3; ++k) {
                    s[k] = around(k);
                    s[3 + k] = s[k] + g(rng) * (n % 3 ? 5 : edge);
                }
                break;
        }
        out.push_back(cast_query("cast " + std::to_string(n), s));
    }
    return out;
}

// Levels of closed solids, where a segment beside or outside a solid reads no triangle that the walk
// would not read: the cast's results and both buffers' read positions are the literal ones, from
// random starting positions, in both forms, for trees 5 to 7 levels deep with 1 to 8 triangles a
// leaf and several paddings.
TEST(FastMatchesLiteralTest, CastsAroundClosedSolidsGiveTheLiteralAnswersAndPositions) {
    const std::vector<Triangle9> ground = {{0, 0, 0, 100, 0, 0, 100, 100, 0},
                                           {0, 0, 0, 100, 100, 0, 0, 100, 0}};
    SolidsLevel tetrahedron{ground, {{40, 40, 10, 60, 60, 30}}};
    kaz::bench::add_tetrahedron(tetrahedron.triangles,
                                {{{40, 40, 10}, {60, 40, 10}, {50, 60, 10}, {50, 50, 30}}});
    SolidsLevel box{ground, {{30, 30, 0, 70, 70, 40}}};
    kaz::bench::add_box(box.triangles, {30, 30, 0}, {70, 70, 40});
    SolidsLevel floating{{}, {{20, 30, 10, 60, 50, 35}}};
    kaz::bench::add_box(floating.triangles, {20, 30, 10}, {60, 50, 35});
    const SolidsLevel few = closed_solids_level(1, 100, 3, 2), many = closed_solids_level(2, 160, 4, 3);
    struct Shape {
        const char* what;
        const SolidsLevel& level;
        int depth, perLeaf;
        double padding;
    };
    const Shape shapes[] = {
        {"a ground quad and a tetrahedron", tetrahedron, 6, 2, 0},
        {"a ground quad and a tetrahedron", tetrahedron, 5, 1, 0},
        {"a ground quad and a tetrahedron", tetrahedron, 7, 2, 2},
        {"a ground quad and a tetrahedron", tetrahedron, 6, 4, 8},
        {"a ground quad and a box on it", box, 5, 2, 0},
        {"a ground quad and a box on it", box, 6, 1, 2},
        {"a ground quad and a box on it", box, 7, 4, 0},
        {"a ground quad and a box on it", box, 6, 8, 8},
        {"a box alone", floating, 6, 2, 0},
        {"a box alone", floating, 7, 3, 1},
        {"three boxes and two tetrahedra", few, 5, 2, 0},
        {"three boxes and two tetrahedra", few, 6, 1, 2},
        {"three boxes and two tetrahedra", few, 7, 2, 1},
        {"four boxes and three tetrahedra", many, 6, 4, 0},
        {"four boxes and three tetrahedra", many, 7, 1, 0},
        {"four boxes and three tetrahedra", many, 5, 8, 4},
    };
    std::mt19937 rng(77);
    std::uint32_t seed = 200;
    for (const Shape& shape : shapes) {
        RegionTreeParams params;
        params.maxDepth = shape.depth;
        params.maxTrianglesPerLeaf = shape.perLeaf;
        params.padding = shape.padding;
        const CollisionData data = kaz_build_collision_data(shape.level.triangles, params);
        ASSERT_TRUE(data.error.empty()) << data.error;
        const std::vector<double> values = region_values(data);
        // Straight down beside the level, outside the root cube: the walk goes down through the cells of
        // the start to one leaf and reads its triangles alone (none, by the tetrahedron at depth 6 with
        // 2 a leaf, so the triangle buffer stays where it was).
        std::vector<Query> qs = {
            cast_query("beside, outside the cube", {46.3718, -6.5153, 38, 46.3718, -6.5153, -12})};
        for (Query& q :
             solid_casts(++seed, shape.level.solids, {values[1], values[2], values[3]}, values[4], 2000))
            qs.push_back(std::move(q));
        const std::string level = std::string(shape.what) + ", depth " + std::to_string(shape.depth) + ", " +
                                  std::to_string(shape.perLeaf) + " a leaf, padding " +
                                  std::to_string(shape.padding) + ": ";
        for (Query& q : qs) q.what = level + q.what;
        // The buffer form as loaded, a new model every few casts (7, so that every kind of segment is
        // the first cast of some model), then the unpacked form.
        constexpr std::size_t kCastsAModel = 7;
        for (std::size_t first = 0; first < qs.size(); first += kCastsAModel) {
            const CollisionModel model(data);
            for (std::size_t i = first; i < std::min(qs.size(), first + kCastsAModel); ++i) {
                compare(model, qs[i], rng);
                if (HasFatalFailure()) return;
            }
        }
        const CollisionModel model(data);
        model.optimize();
        for (const Query& q : qs) {
            compare(model, q, rng);
            if (HasFatalFailure()) return;
        }
    }
}

// A tree whose root is a leaf that lists no triangle: the walk reads that leaf's count and nothing
// else, so the triangle buffer stays where it was, whatever the segment.
TEST(FastMatchesLiteralTest, ARootLeafListingNoTriangleReadsNoTriangle) {
    const std::vector<Triangle9> ground = {{0, 0, 0, 64, 0, 0, 64, 64, 0}, {0, 0, 0, 64, 64, 0, 0, 64, 0}};
    RegionTreeParams above;  // a root cube above the ground, which it does not reach
    above.maxDepth = 7;
    above.maxTrianglesPerLeaf = 3;
    above.padding = 8;
    above.origin = {{-32, -16, 28}};
    above.edge = 64;
    const CollisionData aboveTheGround = kaz_build_collision_data(ground, above);
    ASSERT_TRUE(aboveTheGround.error.empty()) << aboveTheGround.error;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> triangles, regions;
    };
    const Case cases[] = {
        {"a root cube above the ground", aboveTheGround.triangles, aboveTheGround.regions},
        {"an empty root leaf written by hand",
         triangle_records({with_normal(ground[0]), with_normal(ground[1])}),
         float_bytes(tree(-8, {0, 0, 0}, 64, 2, {0, 8}))},
    };
    const Query casts[] = {
        cast_query("of zero length", {-51.2, -35.2, 8.8, -51.2, -35.2, 8.8}),
        cast_query("down through the ground", {10, 10, 50, 10, 10, -10}),
        cast_query("across the root cube", {-40, 20, 30, 100, 30, 40}),
    };
    std::mt19937 rng(8);
    for (const Case& c : cases) {
        const CollisionModel model(c.triangles, c.regions);
        for (const Query& q : casts) {
            compare(model,
                    {std::string(c.what) + ", " + q.what, q.fast, q.fastTwin, q.literal, q.literalTwin}, rng);
            if (HasFatalFailure()) return;
        }
    }
}

// A root cube whose edge no sound tree has (negative, -0, tiny, huge, not a number, infinite): the
// walk still reaches the leaves and tests their triangles, in cells of that edge, and each answer and
// read position is the literal one, in both forms.
TEST(FastMatchesLiteralTest, RootCubesOfOddEdgesGiveTheLiteralAnswers) {
    SolidsLevel box{{}, {{25, 25, 14.5, 39.625, 39.625, 29.125}}};
    kaz::bench::add_box(box.triangles, {25, 25, 14.5}, {39.625, 39.625, 29.125});
    const double inf = std::numeric_limits<double>::infinity();
    const double edges[] = {-60, -1, -0.0, -inf, 0, 1e-30, 1e30, inf, std::nan("")};
    std::mt19937 rng(12);
    for (const int depth : {1, 4}) {
        RegionTreeParams params;
        params.maxDepth = depth;
        params.maxTrianglesPerLeaf = 1;
        const CollisionData data = kaz_build_collision_data(box.triangles, params);
        ASSERT_TRUE(data.error.empty()) << data.error;
        std::vector<double> values = region_values(data);
        std::vector<Query> qs = {cast_query("along an edge of the box", {24.8, 25, 14.5, 39.825, 25, 14.5})};
        for (Query& q :
             solid_casts(40 + depth, box.solids, {values[1], values[2], values[3]}, values[4], 200))
            qs.push_back(std::move(q));
        for (const double edge : edges) {
            values[4] = edge;
            const CollisionModel model(data.triangles, float_bytes(values));
            const std::string level =
                "depth " + std::to_string(depth) + ", edge " + std::to_string(edge) + ": ";
            for (const bool unpacked : {false, true}) {
                if (unpacked) model.optimize();
                for (const Query& q : qs) {
                    compare(model, {level + q.what, q.fast, q.fastTwin, q.literal, q.literalTwin}, rng);
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
}

// Damage that keeps the walk's descent finite: leaf counts that are fractional, negative, too large
// or not numbers, triangle numbers outside the table or fractional, child values that name nothing
// the tree holds; eight values of the sound tree's places changed.
std::vector<double> damaged_values(const std::vector<double>& values, const TreePlaces& places,
                                   std::mt19937& rng) {
    const double leafValues[] = {2.5, -3, 1e6, std::nan(""), 1e30, 0.25, 7.999, -0.0, 400, 3.5};
    const double childValues[] = {1e7, std::nan(""), -1e7, 0.3, -1e9, -0.0};
    std::vector<double> damaged = values;
    for (int n = 0; n < 8; ++n) {
        if (n % 4 == 0) {
            damaged[places.children[rng() % places.children.size()]] =
                childValues[rng() % std::size(childValues)];
        } else {
            damaged[places.leafValues[rng() % places.leafValues.size()]] =
                leafValues[rng() % std::size(leafValues)];
        }
    }
    return damaged;
}

// Both forms must still agree with the literal ones exactly on damaged trees.
TEST(FastMatchesLiteralTest, DamagedLeavesAndIndicesGiveTheLiteralAnswers) {
    const CollisionData sound = seeded_level_data(7, 12, 120, 4, 3, 6);
    ASSERT_TRUE(sound.error.empty());
    const std::vector<double> values = region_values(sound);
    TreePlaces places;
    find_places(values, 0, places);
    std::mt19937 rng(17);
    for (int round = 0; round < 12; ++round) {
        const CollisionModel model(sound.triangles, float_bytes(damaged_values(values, places, rng)));
        const std::vector<Query> qs = queries(100 + round, 120, 10, 60);
        for (const bool unpacked : {false, true}) {
            if (unpacked) model.optimize();
            for (const Query& q : qs) {
                // The literal reads report nothing here either: every read is checked.
                compare(model,
                        {"round " + std::to_string(round) + " " + q.what, q.fast, q.fastTwin, q.literal,
                         q.literalTwin},
                        rng);
                if (HasFatalFailure()) return;
            }
        }
    }
}

// The buffer form may be written by any code between two casts: moved triangles, other triangles
// listed, leaves put in other cells, another origin, a buffer grown or cut short, and the sound
// bytes written back. Whatever the cast kept from earlier casts, each answer is the literal one.
TEST(FastMatchesLiteralTest, BuffersWrittenBetweenCastsGiveTheLiteralAnswers) {
    const CollisionData sound = seeded_level_data(13, 12, 120, 4, 3, 6);
    ASSERT_TRUE(sound.error.empty());
    const std::vector<double> values = region_values(sound);
    TreePlaces places;
    find_places(values, 0, places);
    std::vector<std::size_t> leafLists;
    for (const std::size_t slot : places.children) {
        if (values[slot] <= 0.5) leafLists.push_back(static_cast<std::size_t>(-values[slot]));
    }
    const auto triangleCount = static_cast<std::int64_t>(sound.triangles.size() / 48);
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> shift(-30, 30), height(-10, 50);
    std::vector<Query> casts;
    for (const Query& q : queries(57, 120, 10, 800)) {
        if (q.what.rfind("cast", 0) == 0) casts.push_back(q);
    }
    std::size_t next = 0;
    // Each round casts on a new model once, so that the cast keeps what it needs from the sound
    // bytes, then writes one kind of change and casts again.
    for (int round = 0; round < 120; ++round) {
        const CollisionModel model(sound);
        const ModelRecord& r = model.record();
        const int kind = round % 5;
        for (int n = 0; n < 9; ++n) {
            if (n == 1) {
                for (int edit = 0; edit < (kind < 3 ? 40 : 2); ++edit) {
                    const auto t =
                        static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(triangleCount));
                    const auto value = [&](const std::vector<std::size_t>& of) {
                        return 4 * static_cast<std::int64_t>(of[rng() % of.size()]);
                    };
                    switch (kind) {
                        case 0:  // a triangle lifted or lowered, its normal left as it was
                            for (const int k : {2, 5, 8}) {
                                rt::buffer_poke(r.colTriBuffer, 48 * t + 4 * k, rt::buffer_f32, height(rng));
                            }
                            break;
                        case 1:  // another triangle listed
                            rt::buffer_poke(r.colRegionBuffer, value(places.leafValues), rt::buffer_f32,
                                            static_cast<double>(t));
                            break;
                        case 2:  // another leaf in a cell
                            rt::buffer_poke(r.colRegionBuffer, value(places.children), rt::buffer_f32,
                                            -static_cast<double>(leafLists[rng() % leafLists.size()]));
                            break;
                        case 3:  // the tree's root (one of its leaves), origin or edge
                            if (edit == 0) {
                                rt::buffer_poke(r.colRegionBuffer, 0, rt::buffer_f32,
                                                -static_cast<double>(leafLists[rng() % leafLists.size()]));
                            } else {
                                rt::buffer_poke(r.colRegionBuffer,
                                                4 * (1 + static_cast<std::int64_t>(rng() % 4)),
                                                rt::buffer_f32, 120 + shift(rng));
                            }
                            break;
                        case 4:  // the triangle table grown, or cut short by a few records
                            rt::buffer_resize(
                                r.colTriBuffer,
                                edit % 2 ? rt::buffer_get_size(r.colTriBuffer) + 48
                                         : 48 * (triangleCount - 1 - static_cast<std::int64_t>(rng() % 4)));
                            break;
                    }
                }
            }
            const Query& q = casts[next++ % casts.size()];
            rt::LogCapture log;  // reads past a cut-short table are reported by both forms alike
            const kaz::RealArray want = q.literal(model.id()), got = q.fast(model.id());
            ASSERT_TRUE(same_bits(got, want)) << "round " << round << " " << q.what << ": " << describe(got)
                                              << " instead of " << describe(want);
        }
    }
}

// Casts from and to points no level holds: each coordinate in turn not a number, infinite, huge or
// tiny, the others in the level, in both forms.
TEST(FastMatchesLiteralTest, CastsWithOddCoordinatesGiveTheLiteralAnswers) {
    const CollisionData data = seeded_level_data(19, 12, 120, 4, 3, 6);
    ASSERT_TRUE(data.error.empty());
    const CollisionModel model(data);
    const double odd[] = {std::nan(""),
                          -std::nan(""),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          1e300,
                          -1e300,
                          0x1p100,
                          1e-300,
                          -0.0};
    std::vector<Query> qs;
    for (int k = 0; k < 6; ++k) {
        for (const double v : odd) {
            std::array<double, 6> s = {30, 40, 30, 70, 50, -10};
            s[static_cast<std::size_t>(k)] = v;
            qs.push_back(
                cast_query("cast with coordinate " + std::to_string(k) + " " + std::to_string(v), s));
        }
    }
    std::mt19937 rng(5);
    for (const bool unpacked : {false, true}) {
        if (unpacked) model.optimize();
        for (const Query& q : qs) {
            compare(model, q, rng);
            if (HasFatalFailure()) return;
        }
    }
}

// A triangle stride other than the record size (KAZ_colTriBytes changed): the buffer form's reads
// past the end give zeros with the runtime's report, as the literal reads do.
TEST(FastMatchesLiteralTest, AnotherTriangleStrideReadsAndReportsAsTheRuntimeDoes) {
    const CollisionData data = seeded_level_data(5, 8, 80, 3, 4, 8);
    const CollisionModel model(data);
    const std::vector<Query> qs = queries(6, 80, 10, 80);
    const int saved = KAZ_colTriBytes;
    KAZ_colTriBytes = 52;
    std::mt19937 rng(3);
    for (const Query& q : qs) {
        rt::LogCapture literalLog;
        const kaz::RealArray want = q.literalTwin(model.id());
        const std::size_t reports = literalLog.entries().size();
        rt::LogCapture fastLog;
        const kaz::RealArray got = q.fastTwin(model.id());
        EXPECT_TRUE(same_bits(got, want))
            << q.what << ": " << describe(got) << " instead of " << describe(want);
        EXPECT_EQ(fastLog.entries().size(), reports) << q.what;
    }
    KAZ_colTriBytes = saved;
}

// A model whose two handles name one buffer (the region tree, read as triangles too): the later of
// the two kinds of read decides where the position is left.
TEST(FastMatchesLiteralTest, OneBufferForBothHandlesIsLeftWhereTheLaterReadLeavesIt) {
    const CollisionData data = seeded_level_data(9, 8, 80, 3, 4, 8);
    const CollisionModel model(data);
    ModelRecord& r = model.record();
    const rt::Buffer triangles = r.colTriBuffer;
    r.colTriBuffer = r.colRegionBuffer;
    std::mt19937 rng(4);
    for (const Query& q : queries(8, 80, 10, 80)) {
        compare(model, q, rng);
        if (HasFatalFailure()) break;
    }
    r.colTriBuffer = triangles;
}

TEST(FastMatchesLiteralTest, NearestPointOfATriangleOnSeededAndOddInputs) {
    std::mt19937 rng(23);
    std::normal_distribution<double> g(0, 10);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const double odd[] = {0, -0.0, 1e-300, -1e-300, 1e300, inf, -inf, nan, 1e-10, 5e-11};
    for (int n = 0; n < 20000; ++n) {
        kaz::RealArray p{g(rng), g(rng), g(rng)}, tri(12);
        for (std::size_t k = 0; k < 12; ++k) tri[k] = g(rng);
        if (n % 4 == 1) {
            // Points beyond an edge's ends and on its line: t clamped at both ends.
            for (std::size_t k = 0; k < 3; ++k)
                p[k] = tri[k] + (tri[3 + k] - tri[k]) * (n % 8 < 4 ? -0.5 : 1.5);
        }
        if (n % 4 == 2) tri[n % 12] = odd[rng() % std::size(odd)];
        if (n % 4 == 3) p[n % 3] = odd[rng() % std::size(odd)];
        if (n % 16 == 5) tri.resize(n % 12);  // a short triangle reads zeros
        const TriangleNearestPoint want = kaz_literal::triangle_nearest_point(p, tri);
        const TriangleNearestPoint got = kaz__collision_triangle_nearest_point(p, tri);
        const kaz::RealArray w{want.point[0], want.point[1], want.point[2]},
            o{got.point[0], got.point[1], got.point[2]};
        ASSERT_TRUE(same_bits(o, w) && same_bits(got.offset, want.offset))
            << "input " << n << ": " << describe(p);
    }
}

// The same doubles, bit for bit, in the same order (a damaged leaf may list a NaN).
::testing::AssertionResult same_numbers(const std::vector<double>& got, const std::vector<double>& want) {
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " numbers instead of " << want.size();
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (std::bit_cast<std::uint64_t>(got[i]) != std::bit_cast<std::uint64_t>(want[i]))
            return ::testing::AssertionFailure() << "number " << i << " is " << got[i] << ", not " << want[i];
    }
    return ::testing::AssertionSuccess();
}

// The region lookups of kaz/collision/region_lookup.h, which read through the fast queries' views,
// against the literal forms' plain lookups at seeded points (some on the mid-planes of a level or
// just below them, some not finite): the same triangle numbers, and the region buffer's read position
// left where the plain reads leave it. The model is optimized, so both forms are there.
void compare_lookups(const CollisionModel& model, std::uint32_t seed, int count) {
    model.optimize();
    const ModelRecord& r = model.record();
    const std::optional<kaz_literal::detail::ListForm> list = kaz_literal::detail::list_form(&r);
    const std::optional<kaz_literal::detail::BufferForm> buffers = kaz_literal::detail::buffer_form(&r);
    ASSERT_TRUE(list && buffers);
    const double edge = list->value(4);
    const std::int64_t regionBytes = rt::buffer_get_size(r.colRegionBuffer);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> coord(-0.1 * edge, 1.1 * edge);
    const double odd[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), -0.0, 1e300};
    rt::LogCapture log;
    for (int n = 0; n < count; ++n) {
        double p[3] = {coord(rng), coord(rng), coord(rng)};
        if (n % 5 == 1) {
            const double cell = edge / static_cast<double>(2 << (rng() % 6));
            p[n % 3] = std::round(p[n % 3] / cell) * cell - (n % 2 ? 5e-11 : 0);
        }
        if (n % 17 == 3) p[n % 3] = odd[rng() % std::size(odd)];
        const std::string where = "seed " + std::to_string(seed) + " point " + std::to_string(n);
        ASSERT_TRUE(same_numbers(kaz__collision_get_region(list->list, p[0], p[1], p[2]),
                                 list->region(p[0], p[1], p[2])))
            << where;
        ASSERT_TRUE(same_numbers(kaz__collision_get_nearest_region(list->list, p[0], p[1], p[2]),
                                 kaz_literal::detail::nearest_leaf(*list, p[0], p[1], p[2])))
            << where << ", nearest";
        const auto start = static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(regionBytes + 1));
        rt::buffer_seek(r.colRegionBuffer, rt::buffer_seek_start, start);
        const std::vector<double> want = buffers->region(p[0], p[1], p[2]);
        const std::int64_t wantAt = rt::buffer_tell(r.colRegionBuffer);
        rt::buffer_seek(r.colRegionBuffer, rt::buffer_seek_start, start);
        ASSERT_TRUE(same_numbers(kaz__collision_get_region_buffer(r.colRegionBuffer, p[0], p[1], p[2]), want))
            << where << ", buffer";
        ASSERT_EQ(rt::buffer_tell(r.colRegionBuffer), wantAt) << where << ": region buffer position";
    }
    ASSERT_TRUE(log.entries().empty()) << log.entries().front().text;
}

TEST(FastMatchesLiteralTest, RegionLookupsOnSeededAndDamagedLevels) {
    const LevelShape shapes[] = {
        {3, 20, 200, 0, 8, 0}, {11, 24, 240, 6, 2, 8}, {29, 16, 160, 8, 1, 4}, {41, 30, 300, 4, 12, 20}};
    for (const LevelShape& shape : shapes) {
        const CollisionData data =
            seeded_level_data(shape.seed, shape.cells, shape.size, shape.depth, shape.perLeaf, shape.padding);
        ASSERT_TRUE(data.error.empty()) << data.error;
        compare_lookups(CollisionModel(data), shape.seed, 2000);
        if (HasFatalFailure()) return;
    }
    // Damaged trees.
    const CollisionData sound = seeded_level_data(7, 12, 120, 4, 3, 6);
    ASSERT_TRUE(sound.error.empty());
    const std::vector<double> values = region_values(sound);
    TreePlaces places;
    find_places(values, 0, places);
    std::mt19937 rng(21);
    for (std::uint32_t round = 0; round < 12; ++round) {
        compare_lookups(CollisionModel(sound.triangles, float_bytes(damaged_values(values, places, rng))),
                        100 + round, 500);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace kaz_test
