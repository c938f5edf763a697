// rt::Owned frees what it holds on every way out, once, and never what it handed on.
#include <kaz/runtime/owned.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include <kaz/runtime/buffer.h>

namespace {

using rt::Buffer;
using rt::Owned;

Buffer new_buffer() {
    return rt::buffer_create(4, rt::buffer_fixed, 1);
}

TEST(Owned, FreesWhatItHoldsWhenItGoesAndWhenAnErrorUnwinds) {
    // Later counts are compared with this one, not with zero, so buffers alive before the test do
    // not matter.
    const int live = rt::buffer_live_count();
    Buffer seen;
    {
        const Owned<Buffer> owner(new_buffer());
        // A plain handle does not own the buffer, so it can still be asked about after the owner
        // has gone.
        seen = owner.get();
        EXPECT_TRUE(rt::buffer_exists(seen));
        EXPECT_EQ(rt::buffer_live_count(), live + 1);
    }
    EXPECT_FALSE(rt::buffer_exists(seen));
    EXPECT_THROW(
        {
            const Owned<Buffer> owner(new_buffer());
            seen = owner.get();
            throw std::runtime_error("fails half way");
        },
        std::runtime_error);
    // The block set seen before it threw, so this asks about the second buffer, which only
    // unwinding could have freed.
    EXPECT_FALSE(rt::buffer_exists(seen));
    EXPECT_EQ(rt::buffer_live_count(), live);
}

TEST(Owned, HandsOnWithoutFreeing) {
    const int live = rt::buffer_live_count();
    Buffer kept;
    {
        Owned<Buffer> owner(new_buffer());
        // Releasing empties the owner, so its end at the brace frees nothing and the buffer needs
        // a new owner, given below.
        kept = owner.release();
        EXPECT_FALSE(owner.valid());
    }
    EXPECT_TRUE(rt::buffer_exists(kept));
    // Moved: the new owner frees it, the old one holds nothing.
    Owned<Buffer> first(kept);
    {
        const Owned<Buffer> second(std::move(first));
        EXPECT_FALSE(first.valid());
        EXPECT_EQ(second.get(), kept);
    }
    EXPECT_FALSE(rt::buffer_exists(kept));
    EXPECT_EQ(rt::buffer_live_count(), live);
}

TEST(Owned, AnOwnerGivenAnotherFreesTheOneBefore) {
    const int live = rt::buffer_live_count();
    Owned<Buffer> owner(new_buffer());
    const Buffer before = owner.get();
    // The temporary is left empty by the move, so its end does not free the buffer just handed
    // over.
    owner = Owned<Buffer>(new_buffer());
    EXPECT_FALSE(rt::buffer_exists(before));
    EXPECT_TRUE(owner.valid());
    const Buffer after = owner.get();
    owner.reset();
    EXPECT_FALSE(rt::buffer_exists(after));
    EXPECT_FALSE(owner.valid());
    owner.reset();  // holding none, it frees nothing
    // Moved into itself, it keeps what it holds.
    owner.reset(new_buffer());
    // The second name makes this a self-move that compilers do not warn about as they may for a
    // plain one.
    Owned<Buffer>& same = owner;
    owner = std::move(same);
    EXPECT_TRUE(rt::buffer_exists(owner.get()));
    owner.reset();
    EXPECT_EQ(rt::buffer_live_count(), live);
}

TEST(Owned, OwnersInAVectorFreeTheirsOnceEach) {
    const int live = rt::buffer_live_count();
    {
        std::vector<Owned<Buffer>> owners;
        for (int i = 0; i < 40; ++i) owners.emplace_back(new_buffer());  // moved as the vector grows
        // Growth destroys the moved-from owners; had any still held its buffer, the count would be
        // below live + 40.
        EXPECT_EQ(rt::buffer_live_count(), live + 40);
    }
    EXPECT_EQ(rt::buffer_live_count(), live);
}

}  // namespace
