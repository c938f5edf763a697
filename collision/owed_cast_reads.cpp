/*
 * Performs, oldest first, the buffer reads that kept casts still owe, so that the read positions
 * of both buffers move as those casts require. Owed casts sit in a ring of kKept entries, and the
 * buffers carry this object as their owner until the debt is settled.
 */
#include "collision/owed_cast_reads.h"

namespace kaz_collision {

OwedCastReads::~OwedCastReads() {
    if (count_ > 0) {
        settle();
    } else if (marked_) {
        unmark();
    }
}

void OwedCastReads::mark() {
    rt::buffer_owe_position(triangles_, this);
    rt::buffer_owe_position(regions_, this);
    marked_ = true;
}

// The walks again move the positions through the runtime, which must not settle them once more.
void OwedCastReads::unmark() {
    for (const rt::Buffer b : {triangles_, regions_}) {
        // A buffer that has since passed to another owner keeps that owner.
        if (rt::buffer_position_owner(b) == this) rt::buffer_owe_position(b, nullptr);
    }
    marked_ = false;
}

void OwedCastReads::settle() {
    unmark();
    const unsigned owed = count_;
    // Cleared before the walks, so a settle during one of them would find nothing owed.
    count_ = 0;
    for (unsigned i = 0; i < owed; ++i) walk_again(casts_[(first_ + i) % kKept]);
    first_ = 0;
}

// Needs at least one kept cast, and leaves this object unmarked even when more remain.
void OwedCastReads::walk_oldest_again() {
    unmark();
    walk_again(casts_[first_]);
    first_ = (first_ + 1) % kKept;
    --count_;
}

void OwedCastReads::walk_again(const CastSegment& cast) const {
    cast_buffer_with_reads(triangles_, regions_, *index_, cast);
}

}  // namespace kaz_collision
