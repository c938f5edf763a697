// The buffer form's casts with an index owe their read positions until something can tell them. A
// sequence of casts and buffer operations on a model must give the results, positions and values
// read that the same sequence gives with the literal cast on a twin model (its own copy of the
// buffers), wherever the positions are looked at: after every cast, after runs of casts longer than
// the casts kept, after writes, reads and seeks, after the stride changed, on buffers two models
// share and after the model is gone.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <kaz/collision/cast_ray.h>
#include <kaz/collision/owed_cast_reads.h>
#include <kaz/model/globals.h>
#include <kaz/runtime/buffer.h>
#include "tests/collision/collision_fixture.h"
#include "tests/collision/literal_collision.h"

namespace kaz_test {
namespace {

using Segment = std::array<double, 6>;

// A model whose casts are compared, and its twin on a copy of the same bytes, cast literally.
struct Twins {
    const CollisionModel& ours;
    const CollisionModel& twin;
    std::string what;

    rt::Buffer buffer(const CollisionModel& m, bool regions) const {
        return regions ? m.record().colRegionBuffer : m.record().colTriBuffer;
    }

    // Casts both; `publicCast` takes our model's public cast (the buffer form while it is not
    // optimized), else its buffer twin.
    void cast(const Segment& s, bool publicCast, const std::string& step) const {
        const kaz::RealArray want = kaz_literal::cast_ray_buffer(twin.id(), s[0], s[1], s[2], s[3], s[4],
                                                                 s[5], kaz_literal::kUnlimitedPasses);
        const kaz::RealArray got =
            publicCast ? kaz_collision_cast_ray(ours.id(), s[0], s[1], s[2], s[3], s[4], s[5])
                       : kaz__collision_cast_ray_buffer(ours.id(), s[0], s[1], s[2], s[3], s[4], s[5]);
        EXPECT_TRUE(same_bits(got, want))
            << what << ", " << step << ": " << describe(got) << " instead of " << describe(want);
    }
    // Both positions of both.
    void expect_positions(const std::string& step) const {
        for (const bool regions : {false, true}) {
            EXPECT_EQ(rt::buffer_tell(buffer(ours, regions)), rt::buffer_tell(buffer(twin, regions)))
                << what << ", " << step << (regions ? ": region position" : ": triangle position");
        }
    }
    // The same operation on the same buffer of both; what it gives must agree.
    void on_both(bool regions, const std::function<double(rt::Buffer)>& operation,
                 const std::string& step) const {
        EXPECT_EQ(operation(buffer(ours, regions)), operation(buffer(twin, regions))) << what << ", " << step;
    }
};

// A second model on the buffers of another, registered for its lifetime; the buffers stay the
// other's.
class ModelOnTheSameBuffers {
  public:
    explicit ModelOnTheSameBuffers(const CollisionModel& owner) : id_(kaz__model_register()) {
        ModelRecord& r = *kaz_model_get(id_);
        r.loaded = true;
        r.colTriBuffer = owner.record().colTriBuffer;
        r.colRegionBuffer = owner.record().colRegionBuffer;
    }
    ~ModelOnTheSameBuffers() {
        ModelRecord& r = *kaz_model_get(id_);
        r.colTriBuffer = rt::Buffer();
        r.colRegionBuffer = rt::Buffer();
        kaz__model_unregister(id_);
    }
    ModelOnTheSameBuffers(const ModelOnTheSameBuffers&) = delete;
    ModelOnTheSameBuffers& operator=(const ModelOnTheSameBuffers&) = delete;

    // Casts it, and the twin the same literally.
    void cast(const CollisionModel& twin, const Segment& s) const {
        kaz_collision_cast_ray(id_, s[0], s[1], s[2], s[3], s[4], s[5]);
        kaz_literal::cast_ray_buffer(twin.id(), s[0], s[1], s[2], s[3], s[4], s[5],
                                     kaz_literal::kUnlimitedPasses);
    }

  private:
    int id_;
};

// Segments over a level of `size` units: down onto it, low across it, short ones in every
// direction, and some high above it, where no leaf that names a triangle lies.
Segment random_segment(std::mt19937& rng, double size) {
    std::uniform_real_distribution<double> across(-0.1 * size, 1.1 * size), unit(-1, 1);
    const int kind = static_cast<int>(rng() % 4);
    const double x = across(rng), y = across(rng);
    switch (kind) {
        case 0:
            return {x, y, 60, x + 10 * unit(rng), y + 10 * unit(rng), -20};
        case 1:
            return {x, y, 3 + 3 * unit(rng), across(rng), across(rng), 3 + 3 * unit(rng)};
        case 2: {
            const double z = 10 + 10 * unit(rng);
            return {x, y, z, x + 20 * unit(rng), y + 20 * unit(rng), z + 20 * unit(rng)};
        }
        default:
            return {x, y, 90 + 5 * unit(rng), x + 30 * unit(rng), y + 30 * unit(rng), 95 + 5 * unit(rng)};
    }
}

// Seeded sequences: mostly casts, the positions looked at after runs of every length, and now and
// then a read, a seek, or a write of the bytes as they are (a change all the same).
TEST(OwedCastReadsTest, SequencesOfCastsAndOperationsGiveTheLiteralPositions) {
    struct Level {
        std::uint32_t seed;
        int cells;
        double size;
        int depth, perLeaf;
        double padding;
    };
    const Level levels[] = {{13, 12, 120, 4, 3, 6}, {29, 16, 160, 6, 2, 4}, {41, 20, 100, 5, 8, 8}};
    for (const Level& level : levels) {
        const CollisionData data =
            seeded_level_data(level.seed, level.cells, level.size, level.depth, level.perLeaf, level.padding);
        ASSERT_TRUE(data.error.empty()) << data.error;
        const CollisionModel ours(data), twin(data);
        ASSERT_NE(buffer_index_now(ours), nullptr);
        const Twins both{ours, twin, "level " + std::to_string(level.seed)};
        std::mt19937 rng(level.seed);
        int casts = 0, runLeft = 1;
        for (int n = 0; n < 1500 && !HasFailure(); ++n) {
            const std::string step = "step " + std::to_string(n);
            const unsigned pick = rng() % 100;
            if (pick < 3) {
                both.on_both(
                    pick == 0, [](rt::Buffer b) { return rt::buffer_read(b, rt::buffer_f32); },
                    step + ", a read");
            } else if (pick < 5) {
                both.on_both(
                    pick == 3,
                    [](rt::Buffer b) {
                        rt::buffer_seek(b, rt::buffer_seek_start, 12);
                        return 0.0;
                    },
                    step + ", a seek");
            } else if (pick == 5) {
                both.on_both(
                    true,
                    [](rt::Buffer b) {
                        rt::buffer_poke(b, 4, rt::buffer_f32, rt::buffer_peek(b, 4, rt::buffer_f32));
                        return 0.0;
                    },
                    step + ", a write");
            } else {
                both.cast(random_segment(rng, level.size), rng() % 2 == 0, step);
                ++casts;
                if (--runLeft > 0) continue;
                // Runs from 1 cast to well past the casts kept.
                runLeft = 1 + static_cast<int>(rng() % (3 * kaz_collision::OwedCastReads::kKept));
            }
            both.expect_positions(step);
        }
        EXPECT_GT(casts, 1300);
    }
}

// Runs of casts high above the level, which read no triangle, longer than the casts kept, after a
// cast of each kind: the triangle position is that cast's, or, when it reads none either, that of
// the hit before it, however many casts came after.
TEST(OwedCastReadsTest, LongRunsOfCastsReadingNoTriangle) {
    const CollisionData data = seeded_level_data(7, 12, 120, 4, 3, 6);
    ASSERT_TRUE(data.error.empty());
    const CollisionModel ours(data), twin(data);
    const Twins both{ours, twin, "level 7"};
    const int kept = static_cast<int>(kaz_collision::OwedCastReads::kKept);
    std::mt19937 rng(17);
    for (int first = 0; first < 40 && !HasFailure(); ++first) {
        Segment s = random_segment(rng, 120);
        while (s[2] > 80) s = random_segment(rng, 120);
        for (const int run : {kept - 1, kept, kept + 1, 3 * kept + 5}) {
            both.cast({30, 40, 60, 31, 42, -20}, true, "a hit");
            both.cast(s, true, "the first cast");
            for (int i = 0; i < run; ++i) {
                const double x = 5 + 1.5 * i;
                both.cast({x, 10, 95, x + 20, 30, 99}, true, "high above, cast " + std::to_string(i));
            }
            both.expect_positions("first cast " + std::to_string(first) + ", a run of " +
                                  std::to_string(run));
        }
    }
}

// A cast far from every triangle but for its end, which crosses a mid-plane just into a leaf that
// names one, is walked again when it is the oldest owed: the plain walk reads that leaf. A cell of 16
// whose lower leaves name a triangle each (the one at x, y < 8 the one hit below) and whose upper
// leaves are empty, then casts in the upper half, which read nothing.
TEST(OwedCastReadsTest, ACastEndingJustPastAMidPlaneReadsTheLeafBeyond) {
    const std::vector<Triangle12> triangles = {with_normal({0.5, 0.5, 1, 7, 0.5, 1, 0.5, 7, 1}),
                                               with_normal({11.6, 11.7, 1, 12.4, 11.7, 1, 12, 12.3, 1.2})};
    const std::vector<double> values =
        tree(8, {0, 0, 0}, 16, 2, {-16, -18, -18, -18, -20, -20, -20, -20, 1, 0, 1, 1, 0});
    const std::vector<std::uint8_t> records = triangle_records(triangles), regions = float_bytes(values);
    const CollisionModel ours(records, regions), twin(records, regions);
    ASSERT_NE(buffer_index_now(ours), nullptr);
    const Twins both{ours, twin, "a cell of 16"};
    for (const double end : {8.0, 7.9999999, 7.99}) {
        both.cast({3, 3, 6, 3, 3, 0.5}, true, "the hit");
        both.cast({10, 4, 12, 10, 4, end}, true, "down to z = " + std::to_string(end));
        for (int i = 0; i < 2 * static_cast<int>(kaz_collision::OwedCastReads::kKept); ++i)
            both.cast({9, 9, 14, 10, 10, 15}, true, "above");
        both.expect_positions("after the casts above, from an end at z = " + std::to_string(end));
    }
}

// What else may come between the casts and the look at the positions.
TEST(OwedCastReadsTest, PositionsSurviveWhatComesBetween) {
    const CollisionData data = seeded_level_data(13, 12, 120, 4, 3, 6);
    ASSERT_TRUE(data.error.empty());
    const Segment casts[] = {{30, 40, 60, 31, 42, -20}, {5, 10, 95, 25, 30, 99}, {60, 60, 5, 90, 70, 4}};
    struct Case {
        const char* what;
        // Made after the casts on our model and on the twin, before the positions are looked at.
        std::function<void(const CollisionModel& ours, const CollisionModel& twin)> between;
    };
    const Case cases[] = {
        {"nothing", [](const CollisionModel&, const CollisionModel&) {}},
        {"the model optimized (which reads both buffers)",
         [](const CollisionModel& ours, const CollisionModel& twin) {
             ours.optimize();
             twin.optimize();
         }},
        {"another stride set", [](const CollisionModel&, const CollisionModel&) { KAZ_colTriBytes = 52; }},
        {"a model on the same buffers cast over",
         [&](const CollisionModel& ours, const CollisionModel& twin) {
             ModelOnTheSameBuffers(ours).cast(twin, casts[0]);
         }},
    };
    for (const Case& c : cases) {
        const CollisionModel ours(data), twin(data);
        const Twins both{ours, twin, c.what};
        for (const Segment& s : casts) both.cast(s, false, "a cast");
        c.between(ours, twin);
        both.expect_positions("after");
        KAZ_colTriBytes = 48;
    }
}

// A model that is gone leaves its buffers owing the casts made through it.
TEST(OwedCastReadsTest, BuffersOutliveTheModelTheyWereCastThrough) {
    const CollisionData data = seeded_level_data(13, 12, 120, 4, 3, 6);
    ASSERT_TRUE(data.error.empty());
    const CollisionModel holder(data), twin(data);
    const Twins both{holder, twin, "the model gone"};
    {
        const ModelOnTheSameBuffers gone(holder);
        for (const Segment& s : {Segment{30, 40, 60, 31, 42, -20}, Segment{5, 10, 95, 25, 30, 99}})
            gone.cast(twin, s);
    }
    // Another model's first cast takes the thread's answer off the gone model's index and, making an
    // index of its own, lets go of the gone model's.
    const CollisionModel other(data);
    kaz_collision_cast_ray(other.id(), 30, 40, 60, 31, 42, -20);
    both.expect_positions("after the model and its index are gone");
}

}  // namespace
}  // namespace kaz_test
