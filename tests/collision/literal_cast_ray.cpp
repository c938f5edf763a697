// The segment cast as it was written before it was made fast (with the closed edge test).
#include <array>
#include <vector>

#include <kaz/runtime/numeric.h>
#include "tests/collision/literal_collision.h"

namespace kaz_literal {
namespace {

using detail::to_index;

// One suspended cell of the descent: its node value, its minimum corner F, and the step (-1 for
// the entry child, 0 to 2 for a midplane) that chose the child being searched. The cell's size is
// not stored, since each level down halves V and each pop doubles it back.
struct Frame {
    double node;
    double F[3];
    int axis;
};

// The region tree's values as the list form numbers them; the buffer form's byte offsets (4 times
// these) only change how the values are addressed.
template <class Form>
kaz::RealArray cast(const Form& form, double x1, double y1, double z1, double x2, double y2, double z2,
                    long maxPasses) {
    const std::int64_t count = form.value_count();
    double node = form.value(0);
    const std::array<double, 3> o = form.origin();
    double V = form.value(4);
    const double s[3] = {x1 - o[0], y1 - o[1], z1 - o[2]};
    // The end is pulled in to each hit, so later tests see only the part of the segment before it.
    // That is why cells need not be visited in order of distance.
    double e[3] = {x2 - o[0], y2 - o[1], z2 - o[2]};
    double F[3] = {0, 0, 0};
    double normal[3] = {0, 0, 1};
    int resume = -1;
    std::vector<Frame> stack;
    kaz::RealArray tri;

    // The in-plane coordinates of the crossing at t of the plane normal to axis j, relative to F,
    // when both lie within the cube's face.
    const auto crossing = [&](int j, double t, double c[3]) {
        // Only c[a] and c[b] are written; c[j] stays unset and must not be read.
        const int a = (j + 1) % 3, b = (j + 2) % 3;
        c[a] = rt::lerp(s[a], e[a], t) - F[a];
        c[b] = rt::lerp(s[b], e[b], t) - F[b];
        return !rt::less(c[a], 0) && !rt::greater(c[a], V) && !rt::less(c[b], 0) && !rt::greater(c[b], V);
    };
    const auto leaf_test = [&](std::int64_t index) {
        for (const double number : form.leaf(index)) {
            if (!form.triangle(number, tri)) continue;
            const double n[3] = {tri[9], tri[10], tri[11]};
            const double den = rt::dot_product_3d(n[0], n[1], n[2], e[0] - s[0], e[1] - s[1], e[2] - s[2]);
            // A segment parallel to the plane, or of no length, has no single crossing and would
            // divide by about zero. The sign of den is not tested, so triangles are hit from both
            // sides.
            if (rt::equal(den, 0)) continue;
            const double t =
                rt::dot_product_3d(n[0], n[1], n[2], tri[0] - s[0], tri[1] - s[1], tri[2] - s[2]) / den;
            // Both ends are excluded. After a hit e lies on that triangle, so another one met at
            // the same point gives t of about 1 and leaves the first normal in place.
            if (!rt::greater(t, 0) || !rt::less(t, 1)) continue;
            const double p[3] = {rt::lerp(s[0], e[0], t), rt::lerp(s[1], e[1], t), rt::lerp(s[2], e[2], t)};
            bool inside = true;
            for (int j = 0; j < 9 && inside; j += 3) {
                const int k = (j + 3) % 9;
                const double A[3] = {p[0] - tri[j], p[1] - tri[j + 1], p[2] - tri[j + 2]};
                const double B[3] = {tri[k] - tri[j], tri[k + 1] - tri[j + 1], tri[k + 2] - tri[j + 2]};
                const double d = rt::dot_product_3d(n[0], n[1], n[2], B[1] * A[2] - B[2] * A[1],
                                                    B[2] * A[0] - B[0] * A[2], B[0] * A[1] - B[1] * A[0]);
                // Closed: a point on an edge or a vertex is inside, so a segment through an edge that
                // two triangles share hits the first one examined instead of passing between them.
                inside = !rt::less(d, 0);
            }
            if (!inside) continue;
            for (int k = 0; k < 3; ++k) {
                normal[k] = n[k];
                e[k] = p[k];
            }
        }
    };

    // A pass either goes down one level or finishes a cell and pops. When the passes run out, the
    // nearest hit so far is returned, or the far end if there was none.
    for (long pass = 0; pass < maxPasses; ++pass) {
        const std::optional<std::int64_t> block = rt::greater(node, 0) ? to_index(node) : std::nullopt;
        // All eight children, block to block + 7, must be readable before one is picked.
        if (block && *block >= 0 && *block + 7 < count) {
            const double h = V / 2;
            double flag[3] = {0, 0, 0};
            bool descend = false;
            int i = resume;
            for (; i < 3 && !descend; ++i) {
                if (i < 0) {
                    // A start inside the cell enters the child that holds it. For a start outside,
                    // flag also names the face nearer to it on each axis.
                    for (int k = 0; k < 3; ++k) flag[k] = rt::greater(s[k], F[k] + h) ? 1 : 0;
                    for (int j = 0; j < 3; ++j) {
                        if (rt::equal(e[j], s[j])) continue;
                        if (!rt::less(s[j], F[j]) && !rt::greater(s[j], F[j] + V)) continue;
                        // With F = 0, V = 16, s = -4 and e = 12, flag is 0 and t = 4 / 16 = 0.25.
                        const double t = (F[j] + flag[j] * V - s[j]) / (e[j] - s[j]);
                        if (!rt::greater(t, 0) || !rt::less(t, 1)) continue;
                        double c[3];
                        if (crossing(j, t, c)) {
                            const int a = (j + 1) % 3, b = (j + 2) % 3;
                            flag[a] = rt::greater(c[a], h) ? 1 : 0;
                            flag[b] = rt::greater(c[b], h) ? 1 : 0;
                            break;
                        }
                    }
                    descend = true;
                } else {
                    if (rt::equal(e[i], s[i])) continue;
                    // The other children are reached through the midplanes, one per axis. With F =
                    // 0, h = 8, s = 2 and e = 10, t = 6 / 8 = 0.75; once a hit pulls e in to 6, t
                    // = 1.5 and the far side is skipped.
                    const double t = (F[i] + h - s[i]) / (e[i] - s[i]);
                    if (!rt::greater(t, 0) || !rt::less(t, 1)) continue;
                    double c[3];
                    if (!crossing(i, t, c)) continue;
                    const int a = (i + 1) % 3, b = (i + 2) % 3;
                    flag[i] = rt::less(s[i], F[i] + h) ? 1 : 0;
                    flag[a] = !rt::less(c[a], h) ? 1 : 0;
                    flag[b] = !rt::less(c[b], h) ? 1 : 0;
                    descend = true;
                }
                if (descend) break;
            }
            if (descend) {
                // The loop broke before its increment, so i is still the step that chose this
                // child.
                stack.push_back({node, {F[0], F[1], F[2]}, i});
                std::int64_t child = *block;
                for (int k = 0; k < 3; ++k) {
                    if (rt::truthy(flag[k])) {
                        F[k] = F[k] + h;
                        // Bit k selects the upper half on axis k: flags 1, 0, 1 give block + 5.
                        child += std::int64_t{1} << k;
                    }
                }
                node = form.value(child);
                V = V / 2;
                resume = -1;
                continue;
            }
        } else if (!rt::greater(node, 0)) {
            // Zero or a negative value is a leaf, stored as its negated index.
            if (const std::optional<std::int64_t> leaf = to_index(-node)) leaf_test(*leaf);
        }
        // A block index outside the tree is searched as an empty cell.
        if (stack.empty()) break;
        const Frame frame = stack.back();
        stack.pop_back();
        // Continue after the step already taken, with e as the child's search left it.
        resume = frame.axis + 1;
        for (int k = 0; k < 3; ++k) F[k] = frame.F[k];
        node = frame.node;
        V = V * 2;
    }
    // There is no hit flag: a miss gives the far end with normal (0, 0, 1).
    return {e[0] + o[0], e[1] + o[1], e[2] + o[2], normal[0], normal[1], normal[2]};
}

}  // namespace

kaz::RealArray cast_ray(int model, double x1, double y1, double z1, double x2, double y2, double z2,
                        long maxPasses) {
    const ModelRecord* record = kaz_model_get(model);
    if (record == nullptr || !record->colTriGrid)
        return cast_ray_buffer(model, x1, y1, z1, x2, y2, z2, maxPasses);
    // A record with colTriGrid is read in list form only; if that yields nothing, the result is a
    // miss, with no retry through the buffer.
    if (const auto form = detail::list_form(record)) return cast(*form, x1, y1, z1, x2, y2, z2, maxPasses);
    return {x2, y2, z2, 0, 0, 1};
}

kaz::RealArray cast_ray_buffer(int model, double x1, double y1, double z1, double x2, double y2, double z2,
                               long maxPasses) {
    if (const auto form = detail::buffer_form(kaz_model_get(model))) {
        return cast(*form, x1, y1, z1, x2, y2, z2, maxPasses);
    }
    return {x2, y2, z2, 0, 0, 1};
}

}  // namespace kaz_literal
