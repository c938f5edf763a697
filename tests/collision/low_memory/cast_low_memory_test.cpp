// When there is no memory for the segment cast's index, the data are still cast, without it: the
// load and kaz_collision_optimize make no index and report nothing of it, and the casts give the
// literal answers. The memory is taken away by the test programs' operator new
// (tests/support/allocation_counter.h), which refuses every block of a megabyte or more while told
// to; the level is made before.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

#include <kaz/collision/cast_ray.h>
#include <kaz/collision/collision_optimize.h>
#include <kaz/collision/data/cast_index.h>
#include <kaz/model/load_sections.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/report.h>
#include "tests/collision/collision_fixture.h"
#include "tests/collision/literal_collision.h"
#include "tests/support/allocation_counter.h"

namespace kaz_test {
namespace {

constexpr std::size_t kLarge = std::size_t{1} << 20;

// The literal answers for seeded casts down onto the level and across it.
void expect_literal_casts(const CollisionModel& model, const std::string& what) {
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> at(0, 1280), dz(-40, -5);
    for (int n = 0; n < 200; ++n) {
        const double x = at(rng), y = at(rng);
        const double s[6] = {x, y, 30, x + 7 * (n % 3), y - 3, n % 5 ? dz(rng) : 2};
        const kaz::RealArray want = kaz_literal::cast_ray(model.id(), s[0], s[1], s[2], s[3], s[4], s[5],
                                                          kaz_literal::kUnlimitedPasses);
        const kaz::RealArray got = kaz_collision_cast_ray(model.id(), s[0], s[1], s[2], s[3], s[4], s[5]);
        ASSERT_TRUE(same_bits(got, want)) << what << ", cast " << n << ": " << describe(got);
    }
}

TEST(CastLowMemoryTest, TheCastsGoWithoutAnIndexWhenThereIsNoMemoryForOne) {
    // Large enough that the index's tables need more than a megabyte.
    const CollisionData data = seeded_level_data(3, 128, 1280, 7, 4, 8);
    ASSERT_TRUE(data.error.empty()) << data.error;
    const CollisionModel model(data);
    ASSERT_NE(buffer_index_now(model), nullptr) << "with the memory";
    {
        const kaz::test::RefusedAllocations refusing(kLarge);
        kaz__index_collision_buffers(model.record());
    }
    EXPECT_EQ(buffer_index_now(model), nullptr);
    expect_literal_casts(model, "the buffer form without an index");

    // No room for the grid and list either: the model stays in the buffer form, and says why.
    {
        const kaz::test::RefusedAllocations refusing(kLarge);
        const rt::LogCapture log;
        model.optimize();
        EXPECT_EQ(model.record().colTriGrid, nullptr);
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].text,
                  "Not enough memory to unpack the collision data of model " + std::to_string(model.id()));
    }
    expect_literal_casts(model, "the buffer form after an unpacking without memory");

    // The grid and list made, but no room for their index: the unpacked form is cast without one.
    model.optimize();
    ASSERT_NE(model.record().colTriGrid, nullptr);
    {
        const kaz::test::RefusedAllocations refusing(kLarge);
        EXPECT_EQ(kaz_collision::build_cast_index(
                      kaz_collision::ListView(*model.record().colTriGrid, *model.record().colRegionList)),
                  nullptr);
    }
    model.record().castIndex = {};
    expect_literal_casts(model, "the unpacked form without an index");
}

}  // namespace
}  // namespace kaz_test
