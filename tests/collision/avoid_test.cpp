/*
 * Checks how a sphere is pushed out of triangles, through seven returned values: the centre's x, y
 * and z, a normal, and 1 or 0 for whether anything pushed. The hand-made cases put their triangles
 * into one root leaf, so the order of the pushes is known. That order matters, since a push moves
 * the centre that the next triangle is measured against. The last test replays the pushes in a
 * plain loop over a seeded level.
 */
#include <kaz/collision/avoid.h>

#include <gtest/gtest.h>

#include <cmath>

#include <kaz/collision/triangle_nearest_point.h>
#include <kaz/runtime/numeric.h>
#include "tests/collision/collision_fixture.h"

namespace kaz_test {
namespace {

kaz::RealArray avoid(const CollisionModel& m, const std::string& what, std::array<double, 3> c, double radius,
                     std::array<double, 3> up) {
    return every_path(
        m, what,
        [&](int id) { return kaz_collision_avoid(id, c[0], c[1], c[2], radius, up[0], up[1], up[2]); },
        [&](int id) {
            return kaz__collision_avoid_buffer(id, c[0], c[1], c[2], radius, up[0], up[1], up[2]);
        });
}

// Triangles given relative to the origin (3, 4, 5), all in one root leaf in the given order.
CollisionModel leaf_model(const std::vector<Triangle12>& tris) {
    // The leaf's list is its count and then the triangle numbers: two triangles give {2, 0, 1}.
    // The root value -8 is negative for a leaf and names position 8, where this list begins.
    std::vector<double> body = {static_cast<double>(tris.size())};
    for (std::size_t i = 0; i < tris.size(); ++i) body.push_back(static_cast<double>(i));
    return CollisionModel(triangle_records(tris),
                          float_bytes(tree(-8, {3, 4, 5}, 64, static_cast<double>(tris.size()), body)));
}

const Triangle12 kFloor = {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 1};

TEST(AvoidTest, CentreAboveAFloorIsPushedToTheRadius) {
    const CollisionModel m = leaf_model({kFloor});
    // Relative to the origin the centre is (2, 2, 0.5), over the inside of the face, so a push of
    // 0.5 takes z from 5.5 to 6.
    const kaz::RealArray r = avoid(m, "floor", {3 + 2, 4 + 2, 5 + 0.5}, 1, {0, 0, 1});
    EXPECT_EQ(r, (kaz::RealArray{5, 6, 6, 0, 0, 1, 1})) << describe(r);
}

TEST(AvoidTest, CasesWithoutAPush) {
    const CollisionModel floor = leaf_model({kFloor});
    const CollisionModel empty = leaf_model({});
    struct Case {
        const char* what;
        const CollisionModel* model;
        std::array<double, 3> centre;
        double radius;
    };
    // At z = 5.5 the floor would push a radius of 1, so there the empty leaf or the radius alone
    // prevents it. At z = 5 the distance is 0, which gives no direction to push in.
    const Case cases[] = {
        {"an empty leaf", &empty, {5, 6, 5.5}, 1},
        {"out of reach", &floor, {5, 6, 7}, 1},
        {"exactly on the face", &floor, {5, 6, 5}, 1},
        {"a zero radius", &floor, {5, 6, 5.5}, 0},
        {"a negative radius", &floor, {5, 6, 5.5}, -1},
        {"a radius that is not a number", &floor, {5, 6, 5.5}, std::nan("")},
    };
    for (const Case& c : cases) {
        // The up vector has length 2 to show that it comes back as given, not scaled to length 1.
        const kaz::RealArray r = avoid(*c.model, c.what, c.centre, c.radius, {0, 0, 2});
        EXPECT_EQ(r, (kaz::RealArray{c.centre[0], c.centre[1], c.centre[2], 0, 0, 2, 0}))
            << c.what << describe(r);
    }
}

TEST(AvoidTest, TouchingAtTheRadiusCollides) {
    const CollisionModel m = leaf_model({kFloor});
    const kaz::RealArray r = avoid(m, "touching", {5, 6, 6}, 1, {0, 0, 1});
    EXPECT_EQ(r[6], 1);
    EXPECT_NEAR(r[2], 6, 1e-12);
}

TEST(AvoidTest, BehindAFaceIsPushedFurtherBack) {
    const CollisionModel m = leaf_model({kFloor});
    // The offset runs from the face to the centre, here downwards, so the side the face's own
    // normal points to plays no part: z goes from 4.5 to 4.
    const kaz::RealArray r = avoid(m, "behind", {5, 6, 4.5}, 1, {0, 0, 1});
    EXPECT_EQ(r, (kaz::RealArray{5, 6, 4, 0, 0, -1, 1})) << describe(r);
}

TEST(AvoidTest, LargestUpwardShareGivesTheNormalTiesToTheLater) {
    // A floor and a wall at x = 1 facing +x; the sphere touches both.
    const Triangle12 wall = {1, 0, -5, 1, 10, -5, 1, 0, 5, 1, 0, 0};
    const CollisionModel m = leaf_model({kFloor, wall});
    // The floor pushes z from 0.8 to 1 with an upward share of 1, then the wall pushes x from 1.5
    // to 2 with a share of 0. The floor keeps the normal although the wall comes later.
    const kaz::RealArray r = avoid(m, "floor then wall", {3 + 1.5, 4 + 2, 5 + 0.8}, 1, {0, 0, 1});
    EXPECT_EQ(r[3], 0);
    EXPECT_NEAR(r[5], 1, 1e-6) << "the floor's push points up";
    EXPECT_NEAR(r[0], 3 + 2, 1e-12) << "the wall still pushes";
    // With a zero up vector every share is 0: the last pushing triangle gives the normal.
    const kaz::RealArray flat = avoid(m, "zero up", {3 + 1.5, 4 + 2, 5 + 0.8}, 1, {0, 0, 0});
    EXPECT_EQ(flat[3], 1) << describe(flat);
}

TEST(AvoidTest, ModelWithoutCollisionDataReturnsTheStart) {
    const CollisionModel m;
    EXPECT_EQ(kaz_collision_avoid(m.id(), 1, 2, 3, 4, 0, 0, 1), (kaz::RealArray{1, 2, 3, 0, 0, 1, 0}));
}

// Brute force: the same pushes over every triangle in number order, which the leaf walk must match
// wherever the sphere stays within the builder's padding of its start.
TEST(AvoidTest, AgreesWithBruteForceOnSeededSpheres) {
    const double padding = 24;
    const CollisionData data = seeded_level_data(9, 16, 160, 5, 4, padding);
    ASSERT_TRUE(data.error.empty()) << data.error;
    const CollisionModel model(data);
    const BruteForce brute(data);
    const double radius = 6;

    std::mt19937 rng(21);
    std::uniform_real_distribution<double> coord(0, 160), height(-2, 12);
    int compared = 0, collided = 0;
    for (int n = 0; n < 500; ++n) {
        const std::array<double, 3> c = {coord(rng), coord(rng), height(rng)};
        const std::string what = "sphere " + std::to_string(n);
        const kaz::RealArray got = avoid(model, what, c, radius, {0, 0, 1});
        // The reference.
        double p[3] = {c[0] - brute.origin[0], c[1] - brute.origin[1], c[2] - brute.origin[2]};
        // A share lies between -1 and 1, so starting at -1 lets even a push straight down set the
        // normal.
        double N[3] = {0, 0, 1}, best = -1, hit = 0;
        for (const Triangle12& t : brute.triangles) {
            const TriangleNearestPoint near = kaz__collision_triangle_nearest_point(kaz::Reals(p, 3), t);
            const double len = near.offset[3];
            if (len - radius > 1e-10 || len <= 1e-10) continue;
            hit = 1;
            double push[3];
            for (int k = 0; k < 3; ++k) push[k] = near.point[k] + near.offset[k] * radius - p[k];
            for (int k = 0; k < 3; ++k) p[k] += push[k];
            // With up at (0, 0, 1) the share is the push's z over its length. The lower bound
            // keeps a push of no length from dividing 0 by 0.
            const double u =
                push[2] / std::max(rt::point_distance_3d(0, 0, 0, push[0], push[1], push[2]), 0.00001);
            if (u - best >= -1e-10) {
                best = u;
                for (int k = 0; k < 3; ++k) N[k] = near.offset[k];
            }
        }
        const double moved =
            std::sqrt(rt::sqr(p[0] + brute.origin[0] - c[0]) + rt::sqr(p[1] + brute.origin[1] - c[1]) +
                      rt::sqr(p[2] + brute.origin[2] - c[2]));
        // Within 24 - 6 = 18 units of its start the sphere reaches no further than the padding of
        // 24. Beyond that the start's leaf may lack triangles that this loop sees.
        if (moved > padding - radius) continue;
        ++compared;
        collided += static_cast<int>(hit);
        const kaz::RealArray want = {
            p[0] + brute.origin[0], p[1] + brute.origin[1], p[2] + brute.origin[2], N[0], N[1], N[2], hit};
        EXPECT_EQ(got, want) << what << ": " << describe(got) << " instead of " << describe(want);
    }
    EXPECT_GT(compared, 400);
    EXPECT_GT(collided, 100);
}

}  // namespace
}  // namespace kaz_test
