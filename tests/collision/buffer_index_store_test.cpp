// When the buffer form's cast gets an index (kaz/collision/cast_index_store.h): made from the buffers as
// they are, let go when either changes, and remade only after the buffers stayed unchanged for a
// wait that doubles with every index let go; never for buffers its walk cannot stand for.
#include <kaz/collision/cast_index_store.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include <kaz/model/globals.h>
#include <kaz/runtime/buffer.h>
#include "tests/collision/collision_fixture.h"

namespace kaz_test {
namespace {

// Steps: 'S' a cast served by an index, '-' one without, 't' and 'r' a write into the triangle
// and the region buffer (of a value no cast reads), ' ' nothing.
TEST(BufferIndexStoreTest, AnIndexLetGoWaitsTwiceAsLongAsTheLastBeforeTheNext) {
    const CollisionData data = seeded_level_data(3, 8, 80, 3, 4);
    ASSERT_TRUE(data.error.empty());
    const CollisionModel model(data);
    const ModelRecord& r = model.record();
    // The first index at once; one cast without after the first change, two after the second (a
    // change while waiting starts that wait again, no longer), four after the third.
    const std::string steps = "SS t-S t- r--SS t----S";
    const kaz_collision::CastIndex* last = nullptr;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string at = "step " + std::to_string(i) + " of \"" + steps + "\"";
        switch (steps[i]) {
            case 't':
                rt::buffer_poke(r.colTriBuffer, 36, rt::buffer_f32, 0);  // triangle 0's normal
                break;
            case 'r':
                rt::buffer_poke(r.colRegionBuffer, 20, rt::buffer_f32, 0);  // a header value not read
                break;
            case 'S': {
                const kaz_collision::CastIndex* index = buffer_index_now(model);
                ASSERT_NE(index, nullptr) << at;
                if (i > 0 && steps[i - 1] == 'S') {
                    EXPECT_EQ(index, last) << at << ": made again unchanged";
                }
                last = index;
                break;
            }
            case '-':
                ASSERT_EQ(buffer_index_now(model), nullptr) << at;
                break;
        }
    }
}

// The walk with the index leaves the read positions as only the last read of each buffer leaves
// them: records 48 bytes apart, in a buffer of their own.
TEST(BufferIndexStoreTest, BuffersNotReadAsRecordsOfTheirOwnGetNoIndex) {
    const CollisionData data = seeded_level_data(3, 8, 80, 3, 4);
    ASSERT_TRUE(data.error.empty());
    struct Case {
        const char* what;
        int triangleBytes;
        bool oneBuffer;
    };
    const Case cases[] = {
        {"records 52 bytes apart", 52, false},
        {"records 44 bytes apart", 44, false},
        {"one buffer for both handles", 48, true},
    };
    for (const Case& c : cases) {
        const CollisionModel model(data);
        ModelRecord& r = model.record();
        const rt::Buffer triangles = r.colTriBuffer;
        KAZ_colTriBytes = c.triangleBytes;
        if (c.oneBuffer) r.colTriBuffer = r.colRegionBuffer;
        for (int cast = 0; cast < 3; ++cast)
            EXPECT_EQ(buffer_index_now(model), nullptr) << c.what << ", cast " << cast;
        KAZ_colTriBytes = 48;
        r.colTriBuffer = triangles;
        EXPECT_NE(buffer_index_now(model), nullptr) << c.what << ": as read usually";
    }
}

}  // namespace
}  // namespace kaz_test
