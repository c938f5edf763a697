/*
 * Works off the noted casts, held in a ring of kKept slots, by walking them again oldest first, so
 * that the last walk decides where the positions end.
 */
#include <kaz/collision/owed_cast_reads.h>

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
        // Clears a buffer's mark only while it still names this object, leaving another owner's in
        // place.
        if (rt::buffer_position_owner(b) == this) rt::buffer_owe_position(b, nullptr);
    }
    marked_ = false;
}

void OwedCastReads::settle() {
    unmark();
    const unsigned owed = count_;
    count_ = 0;
    // With first_ 14 and three owed, this walks slots 14, 15 and 0.
    for (unsigned i = 0; i < owed; ++i) walk_again(casts_[(first_ + i) % kKept].cast);
    first_ = 0;
}

void OwedCastReads::settle_oldest() {
    const Owed& oldest = casts_[first_];
    if (!reads_no_triangle(oldest)) {
        // Leaves marked_ false, so owe() marks the buffers again once it has stored the new cast.
        unmark();
        walk_again(oldest.cast);
    }
    first_ = (first_ + 1) % kKept;
    --count_;
}

bool OwedCastReads::reads_no_triangle(const Owed& owed) const {
    // Without a passed cell nothing rules out a triangle read, so the cast must be walked.
    if (owed.passed.here < 0) return false;
    double s[3], e[3];
    for (int k = 0; k < 3; ++k) {
        s[k] = owed.cast.from[k] - index_->origin[k];
        e[k] = owed.cast.to[k] - index_->origin[k];
    }
    return !may_read_triangle(*index_, owed.passed.here, owed.passed.F, owed.passed.V, s, e);
}

void OwedCastReads::walk_again(const CastSegment& cast) const {
    cast_buffer_with_reads(triangles_, regions_, *index_, cast);
}

}  // namespace kaz_collision
