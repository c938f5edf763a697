#pragma once
// Internal: boxes that let the segment cast pass over triangles that cannot stop it, without
// changing a single result. A triangle's reach is a box holding every point its test
// (kaz/collision/segment_triangle.h) can return for any segment within a magnitude bound; a segment's
// reach is its own box, grown by what rounding can move the returned point. When the segment's reach
// cannot meet a triangle's (a box test, then a slab test against the segment itself), the test would
// have missed, so skipping it keeps the walk, the shortened segment and every bit of the answer.
// Boxes of leaves and subtrees are unions of their triangles' boxes. The proof is in cast_reach.cpp.
#include <emmintrin.h>
#include <cstdint>
#include <limits>

namespace kaz_collision {

// An axis-aligned box in single precision; the fourth lane is padding that never decides a test.
struct alignas(16) ReachBox {
    float lo[4];
    float hi[4];
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr double kInfinityDouble = std::numeric_limits<double>::infinity();
// A box that never rejects anything (a triangle the bound does not cover) ...
inline constexpr ReachBox kReachEverywhere = {{-kInfinity, -kInfinity, -kInfinity, -kInfinity},
                                              {kInfinity, kInfinity, kInfinity, kInfinity}};
// ... and the empty box, which the union starts from and which rejects every segment.
inline constexpr ReachBox kReachNowhere = {{kInfinity, kInfinity, kInfinity, -kInfinity},
                                           {-kInfinity, -kInfinity, -kInfinity, kInfinity}};

inline ReachBox reach_union(const ReachBox& a, const ReachBox& b) {
    ReachBox out;
    _mm_store_ps(out.lo, _mm_min_ps(_mm_load_ps(a.lo), _mm_load_ps(b.lo)));
    _mm_store_ps(out.hi, _mm_max_ps(_mm_load_ps(a.hi), _mm_load_ps(b.hi)));
    return out;
}

// A box in doubles, lanes as in ReachBox (the fourth is padding that never decides a test).
struct alignas(16) DoubleBox {
    double lo[4];
    double hi[4];
};
inline DoubleBox to_doubles(const ReachBox& b) {
    DoubleBox out;
    const __m128 lo = _mm_load_ps(b.lo), hi = _mm_load_ps(b.hi);
    _mm_store_pd(out.lo, _mm_cvtps_pd(lo));
    _mm_store_pd(out.lo + 2, _mm_cvtps_pd(_mm_movehl_ps(lo, lo)));
    _mm_store_pd(out.hi, _mm_cvtps_pd(hi));
    _mm_store_pd(out.hi + 2, _mm_cvtps_pd(_mm_movehl_ps(hi, hi)));
    return out;
}

// The reach of a triangle (tri[k] its value k: vertices T0, T1, T2, normal n) for segments whose
// start and end coordinates are at most `magnitude` in size, with the proven margins multiplied by
// `generosity` (the tests check the proof itself with 1). kReachEverywhere when no finite bound
// holds: a value that is not finite, a normal of zero length, a triangle whose stored normal does not
// see it wound counter-clockwise or sees it (nearly) edge on, or a box reaching beyond twice the
// magnitude.
ReachBox triangle_reach(const double tri[12], double magnitude, double generosity = 1024);

// The largest magnitude a reach bound is made for: above it, margins would lose their meaning.
inline constexpr double kMaxReachMagnitude = 0x1p100;

// The current segment's side of the test: set from the walk's start s, end e and d = e - s (as the
// walk computes d). Inactive (rejecting nothing) when a coordinate is not finite or exceeds the
// magnitude the boxes were made for.
class SegmentReach {
  public:
    // (Inline: it runs at the start of every cast and after every hit.)
    void set(const double s[3], const double e[3], const double d[3], double magnitude);
    bool active() const { return active_; }
    // The segment's box grown by the margins: it holds every point the test can return.
    const ReachBox& box() const { return whole_; }

    // Whether no point the test can accept lies in the box (false when inactive): the box test,
    // then the slab test.
    bool misses(const DoubleBox& box) const {
        if (!active_ || disjoint(box)) return active_;
        __m128d enter, leave;
        slab(box, enter, leave);
        return _mm_comigt_sd(enter, leave) != 0;
    }
    bool misses(const ReachBox& box) const { return misses(to_doubles(box)); }

    // The part of the segment whose points can be accepted inside `box`: false when there is none
    // (as misses), else `part` becomes that part's box grown by the margins, which holds every point
    // the test can accept inside `box` (so a box within `box` that is disjoint from `part` cannot stop
    // the segment either).
    bool clip(const DoubleBox& box, DoubleBox& part) const {
        if (!active_) {
            part = to_doubles(kReachEverywhere);
            return true;
        }
        if (disjoint(box)) return false;
        __m128d enter, leave;
        slab(box, enter, leave);
        if (_mm_comigt_sd(enter, leave)) return false;
        enter = _mm_unpacklo_pd(enter, enter);
        leave = _mm_unpacklo_pd(leave, leave);
        for (int h = 0; h < 2; ++h) {
            const __m128d a = _mm_add_pd(start_[h], _mm_mul_pd(step_[h], enter));
            const __m128d b = _mm_add_pd(start_[h], _mm_mul_pd(step_[h], leave));
            _mm_store_pd(part.lo + 2 * h, _mm_sub_pd(_mm_min_pd(a, b), grow_[h]));
            _mm_store_pd(part.hi + 2 * h, _mm_add_pd(_mm_max_pd(a, b), grow_[h]));
        }
        return true;
    }

    // Whether the segment's box has no point in common with `box`.
    bool disjoint(const DoubleBox& box) const {
        __m128d out = _mm_setzero_pd();
        for (int h = 0; h < 2; ++h) {
            out = _mm_or_pd(out, _mm_cmpgt_pd(wholeLo_[h], _mm_load_pd(box.hi + 2 * h)));
            out = _mm_or_pd(out, _mm_cmplt_pd(wholeHi_[h], _mm_load_pd(box.lo + 2 * h)));
        }
        return _mm_movemask_pd(out) != 0;
    }

  private:
    // Two doubles as floats no larger (no smaller): moved out by more than the rounding to nearest
    // can move them back, then rounded (the coordinates are far inside the float range).
    static __m128 float_below(__m128d v) {
        const __m128d out = _mm_add_pd(_mm_mul_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), v), _mm_set1_pd(0x1p-22)),
                                       _mm_set1_pd(0x1p-140));
        return _mm_cvtpd_ps(_mm_sub_pd(v, out));
    }
    static __m128 float_above(__m128d v) {
        const __m128d out = _mm_add_pd(_mm_mul_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), v), _mm_set1_pd(0x1p-22)),
                                       _mm_set1_pd(0x1p-140));
        return _mm_cvtpd_ps(_mm_add_pd(v, out));
    }

    // The segment's parameter range within the box grown by the margins, over the axes the slab test
    // takes, clamped to [0, 1] (in the low lanes; empty when enter > leave). The box test must have
    // passed (an empty box would give infinity minus infinity).
    void slab(const DoubleBox& box, __m128d& enter, __m128d& leave) const {
        const __m128d los[2] = {_mm_load_pd(box.lo), _mm_load_pd(box.lo + 2)};
        const __m128d his[2] = {_mm_load_pd(box.hi), _mm_load_pd(box.hi + 2)};
        __m128d near[2], far[2];
        for (int h = 0; h < 2; ++h) {
            const __m128d ta = _mm_mul_pd(_mm_sub_pd(los[h], lowShift_[h]), inverse_[h]);
            const __m128d tb = _mm_mul_pd(_mm_sub_pd(his[h], highShift_[h]), inverse_[h]);
            near[h] = _mm_min_pd(ta, tb);
            far[h] = _mm_max_pd(ta, tb);
        }
        enter = _mm_max_pd(near[0], near[1]);
        leave = _mm_min_pd(far[0], far[1]);
        enter = _mm_max_sd(_mm_max_sd(enter, _mm_unpackhi_pd(enter, enter)), _mm_setzero_pd());
        leave = _mm_min_sd(_mm_min_sd(leave, _mm_unpackhi_pd(leave, leave)), _mm_set_sd(1));
    }

    bool active_ = false;
    ReachBox whole_{};                 // the segment's box grown by the margins, rounded outward
    __m128d wholeLo_[2], wholeHi_[2];  // the same in doubles
    // Per axis pair (x, y) and (z, padding): s and d; s + m and s - m and 1 / d, or for the axes the
    // slab test leaves out (d too small, and the padding) +infinity, -infinity and 1, which make
    // their range everything (the box test sees to them); the growth of a part.
    __m128d start_[2], step_[2], lowShift_[2], highShift_[2], inverse_[2], grow_[2];
};

// The margins are those proven in cast_reach.cpp (u = 2^-53).
inline void SegmentReach::set(const double s[3], const double e[3], const double d[3], double magnitude) {
    const double Q = magnitude;
    // Lanes (x, y) and (z, padding); the padding lane holds zeros.
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d S[2] = {_mm_loadu_pd(s), _mm_set_sd(s[2])};
    const __m128d E[2] = {_mm_loadu_pd(e), _mm_set_sd(e[2])};
    const __m128d D[2] = {_mm_loadu_pd(d), _mm_set_sd(d[2])};
    const __m128d q = _mm_set1_pd(Q), fixed = _mm_set1_pd(32 * 0x1p-53 * Q + 0x1p-1000);
    // Only the second pair has a padding lane to clear.
    const auto lanes = [](int h, __m128d v) {
        return h == 0 ? v : _mm_and_pd(_mm_castsi128_pd(_mm_set_epi32(0, 0, -1, -1)), v);
    };
    int within = 3;
    __m128d lo[2], hi[2];
    for (int h = 0; h < 2; ++h) {
        const __m128d as = _mm_andnot_pd(sign, S[h]), ae = _mm_andnot_pd(sign, E[h]);
        // Not a number compares false, so it is not within either.
        within &= _mm_movemask_pd(_mm_and_pd(_mm_cmple_pd(as, q), _mm_cmple_pd(ae, q)));
        const __m128d m =
            lanes(h, _mm_add_pd(_mm_mul_pd(_mm_set1_pd(32 * 0x1p-53), _mm_add_pd(as, ae)), fixed));
        lo[h] = _mm_sub_pd(_mm_min_pd(S[h], E[h]), m);
        hi[h] = _mm_add_pd(_mm_max_pd(S[h], E[h]), m);
        start_[h] = S[h];
        step_[h] = D[h];
        // A part's box lies within the segment's (its ends at parameters in [0, 1]); 2 m covers the
        // returned point's rounding and the corners', and 2^-22 of the size the rounding to floats.
        grow_[h] = _mm_add_pd(
            _mm_add_pd(m, m),
            _mm_add_pd(_mm_mul_pd(_mm_max_pd(as, ae), _mm_set1_pd(0x1p-22)), _mm_set1_pd(0x1p-140)));
        // The slab test takes the axes whose d is not too small to divide by.
        const __m128d use = lanes(h, _mm_cmpge_pd(_mm_andnot_pd(sign, D[h]), _mm_set1_pd(0x1p-900)));
        lowShift_[h] =
            _mm_or_pd(_mm_and_pd(use, _mm_add_pd(S[h], m)), _mm_andnot_pd(use, _mm_set1_pd(kInfinityDouble)));
        highShift_[h] = _mm_or_pd(_mm_and_pd(use, _mm_sub_pd(S[h], m)),
                                  _mm_andnot_pd(use, _mm_set1_pd(-kInfinityDouble)));
        inverse_[h] =
            _mm_or_pd(_mm_and_pd(use, _mm_div_pd(_mm_set1_pd(1), D[h])), _mm_andnot_pd(use, _mm_set1_pd(1)));
    }
    active_ = within == 3 && Q >= 1 && Q <= kMaxReachMagnitude;
    _mm_store_ps(whole_.lo, _mm_movelh_ps(float_below(lo[0]), float_below(lo[1])));
    _mm_store_ps(whole_.hi, _mm_movelh_ps(float_above(hi[0]), float_above(hi[1])));
    // The padding lanes reach everywhere, so that they never decide the box test.
    const DoubleBox whole = to_doubles(whole_);
    wholeLo_[0] = _mm_load_pd(whole.lo);
    wholeLo_[1] = _mm_set_pd(-kInfinityDouble, whole.lo[2]);
    wholeHi_[0] = _mm_load_pd(whole.hi);
    wholeHi_[1] = _mm_set_pd(kInfinityDouble, whole.hi[2]);
}

}  // namespace kaz_collision
