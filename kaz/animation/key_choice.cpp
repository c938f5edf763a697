/*
 * Turns a wrapped time into key indices and a blend amount by scanning the key times in order. The
 * quadratic search takes the first key triple whose midpoint-to-midpoint segment holds the time;
 * the linear one takes the first key not before it. Looped modes shift times by a whole cycle
 * where a segment crosses the cycle's end.
 */
#include <kaz/animation/key_choice.h>

#include <algorithm>

#include <kaz/runtime/numeric.h>

namespace {

KazKeyChoice choose_quadratic(std::span<const double> time, bool looped, double t) {
    const int K = static_cast<int>(time.size());
    KazKeyChoice c;
    for (int i = 0; i < K; ++i) {
        int kA = i, kB = (i + 1) % K, kC = (i + 2) % K;
        double tA = time[static_cast<std::size_t>(kA)], tB = time[static_cast<std::size_t>(kB)],
               tC = time[static_cast<std::size_t>(kC)];
        if (looped) {
            // Unwrap the three times across the end of the cycle: forward when t lies beyond tC.
            if (rt::greater(t, tC)) {
                // With keys at 0, 0.25, 0.5, 0.75 and t = 0.9, the triple 0.75, 0, 0.25 becomes
                // 0.75, 1, 1.25; its segment 0.875 to 1.125 gives V = 0.1.
                if (rt::less(tB, tA)) tB += 1;
                if (rt::less(tC, tB)) tC += 1;
            }
            if (rt::greater(tB, tC)) tB -= 1;
            if (rt::greater(tA, tB)) tA -= 1;
        } else {
            // The end of the cycle stands in for a key after the last.
            if (kA == K - 2) {
                kC = K - 1;
                tC = 1;
            }
            if (kA == K - 1) {
                if (rt::greater(t, tC)) {  // end segment: the last key three times
                    kB = K - 1;
                    tB = tA;
                    kC = K - 1;
                    tC = 1;
                } else {  // start segment: keys 0, 0, 1
                    kA = 0;
                    tA = 0;
                    kB = 0;
                    tB = 0;
                }
            }
        }
        c = {kA, kB, kC, 0};
        if (!rt::less(t, (tA + tB) / 2) && rt::less(t, (tB + tC) / 2)) {
            // From the midpoint to tB is half of tB - tA, so this branch ends at V = 0.5, where
            // the other starts.
            if (rt::less(t, tB)) {
                c.V = rt::equal(tB, tA) ? 0 : (t - (tA + tB) / 2) / (tB - tA);
            } else {
                c.V = rt::equal(tC, tB) ? 1 : 0.5 + (t - tB) / (tC - tB);
            }
            return c;
        }
    }
    // Clamped, a time past the last segment ends up here with the last key in all three places, so
    // V = 0 holds it.
    return c;
}

KazKeyChoice choose_linear(std::span<const double> time, bool looped, double t) {
    const int K = static_cast<int>(time.size());
    KazKeyChoice c;
    // Stays 0 when t is past every key, which looped mode needs to pair the last key with key 0.
    int kB = 0;
    bool found = false;
    for (int k = 0; k < K; ++k) {
        if (!rt::less(time[static_cast<std::size_t>(k)], t)) {
            kB = k;
            found = true;
            break;
        }
    }
    int kA;
    if (looped) {
        kA = (kB - 1 + K) % K;
    } else if (!found) {
        kA = kB = K - 1;
    } else {
        kA = std::max(kB - 1, 0);
    }
    c.kA = kA;
    c.kB = kB;
    if (kA != kB) {
        double tB = time[static_cast<std::size_t>(kB)];
        if (rt::greater(t, tB)) tB += 1;
        double tA = time[static_cast<std::size_t>(kA)];
        // At t = 0 with the keys above, 0.75 becomes -0.25 and V is 1, exactly key 0.
        if (rt::greater(tA, tB)) tA -= 1;
        c.V = rt::equal(tB, tA) ? 0 : (t - tA) / (tB - tA);
    }
    return c;
}

}  // namespace

KazKeyChoice kaz__choose_keys(std::span<const double> keyTimes, KazInterpolation mode, double t) {
    // The looped linear search would take a remainder by zero on an empty grid.
    if (keyTimes.empty()) return {};
    return mode.quadratic ? choose_quadratic(keyTimes, mode.looped, t)
                          : choose_linear(keyTimes, mode.looped, t);
}
