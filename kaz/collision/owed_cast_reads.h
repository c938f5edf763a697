#pragma once
// Internal: the read positions that the buffer form's casts with an index owe.
//
// Such a cast reads the buffers' bytes in place and leaves their positions alone; where the plain
// walk's reads would have left them is worked out only when something can tell: the runtime settles
// the buffers (rt::OwedPosition) before any operation that reads or moves a position or changes the
// bytes, and the casts are then walked again, oldest first, with their reads. Until then the bytes
// are those the casts read, so each walk gives the reads its cast would have made.
//
// Every cast leaves the region position (it reads the tree's header at least); the triangle position
// only when the plain walk reads a triangle. A cast known to read one (it met the reach of a leaf
// that names one) makes the casts before it irrelevant, so only the casts after the last such are
// kept. When more than kKept are owed, the oldest is walked again at once, unless it passed over
// the cell it started in where no leaf that names a triangle lies in its way (may_read_triangle):
// then it reads none, and a later cast leaves the region position.
//
// Like the positions themselves, this is for one thread at a time per pair of buffers.
#include <array>
#include <memory>

#include <kaz/collision/cast_index.h>
#include <kaz/runtime/buffer.h>

namespace kaz_collision {

// A segment as the cast was given it.
struct CastSegment {
    double from[3], to[3];
};

// The cell a cast passed over whole, the one it started in (as a cast far from every triangle does),
// or none (here < 0).
struct PassedCell {
    double F[3];
    double V;
    std::int32_t here = CastIndex::kNothing;
};

class OwedCastReads final : public rt::OwedPosition {
  public:
    static constexpr unsigned kKept = 16;

    OwedCastReads(rt::Buffer triangles, rt::Buffer regions, std::shared_ptr<const CastIndex> index)
        : triangles_(triangles), regions_(regions), index_(std::move(index)) {}
    // Settles what is still owed: the buffers may outlive it.
    ~OwedCastReads();
    OwedCastReads(const OwedCastReads&) = delete;
    OwedCastReads& operator=(const OwedCastReads&) = delete;

    // Owes the reads of a cast made with the index on the buffers as they are; `readsTriangle`: it
    // is known to read a triangle.
    void owe(const CastSegment& cast, bool readsTriangle, const PassedCell& passed) {
        if (readsTriangle) {
            count_ = 0;
        } else if (count_ == kKept) {
            settle_oldest();
        }
        Owed& slot = casts_[(first_ + count_) % kKept];
        slot.cast = cast;
        slot.passed.here = passed.here;
        if (passed.here >= 0) slot.passed = passed;
        ++count_;
        if (!marked_) mark();
    }

    void settle() override;

    // Whether casts are owed, the buffers marked as owing them: then no operation has changed
    // either buffer since the last cast (every change settles first).
    bool owing() const { return marked_; }

  private:
    void mark();
    void unmark();
    struct Owed {
        CastSegment cast;
        PassedCell passed;
    };
    void settle_oldest();
    bool reads_no_triangle(const Owed& owed) const;
    void walk_again(const CastSegment& cast) const;

    rt::Buffer triangles_, regions_;
    std::shared_ptr<const CastIndex> index_;
    std::array<Owed, kKept> casts_;
    unsigned first_ = 0, count_ = 0;
    bool marked_ = false;  // both buffers name this as their owner
};

// The cast with its reads, as the buffer form makes it when nothing is owed (kaz/collision/cast_ray.cpp).
void cast_buffer_with_reads(rt::Buffer triangles, rt::Buffer regions, const CastIndex& index,
                            const CastSegment& cast);

}  // namespace kaz_collision
