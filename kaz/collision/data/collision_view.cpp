#include <kaz/collision/data/collision_view.h>

#include <algorithm>
#include <cmath>

#include <kaz/runtime/numeric.h>

namespace kaz_collision {

namespace {
constexpr std::int64_t kTriangleBytes = 48;
constexpr std::int64_t kHeaderValues = 8;

void seek(rt::Buffer buffer, std::int64_t at) {
    // The position converts to whatever offset type the runtime takes; it lies within the buffer.
    if (at >= 0) rt::buffer_seek(buffer, rt::buffer_seek_start, at);
}
}  // namespace

std::int64_t leaf_count(double count, std::int64_t index, std::int64_t valueCount) {
    const std::int64_t room = valueCount - index - 1;
    // The loop i < count is tolerant, so a count of 2.5 lists three entries, as the runtime does.
    if (!rt::greater(count, 0)) return 0;
    const double whole = std::ceil(count - rt::kEpsilon);
    const std::int64_t n = whole < static_cast<double>(room) ? static_cast<std::int64_t>(whole) : room;
    return n < 0 ? 0 : n;
}

BufferView::BufferView(rt::Buffer triangles, rt::Buffer regions, const rt::BufferContents& tc,
                       const rt::BufferContents& rc, std::int64_t stride)
    : triangleBuffer_(triangles),
      regionBuffer_(regions),
      triangleChanges_(tc.changes),
      regionChanges_(rc.changes) {
    const std::span<const std::uint8_t> t = tc.bytes, r = rc.bytes;
    triangles_ = t.data();
    regions_ = r.data();
    triangleBytes_ = static_cast<std::int64_t>(t.size());
    triangleCount_ = triangleBytes_ / kTriangleBytes;
    triangleLimit_ = number_limit(static_cast<std::size_t>(triangleCount_));
    valueCount_ = static_cast<std::int64_t>(r.size()) / 4;
    stride_ = stride;
    plain_ = stride_ == kTriangleBytes && triangles != regions;
}

RecordTriangle BufferView::triangle_in_order(std::int64_t number) const {
    const std::int64_t offset = number * stride_;
    trianglesLast_ = true;
    if (offset + 48 <= triangleBytes_) {
        trianglePosition_ = offset + 48;
        return {triangles_ + offset};
    }
    // The runtime read moves the triangle buffer now; a region position noted before it goes first.
    seek(regionBuffer_, regionPosition_);
    regionPosition_ = -1;
    // As the triangle access reads a record: a seek to its start (an offset the seek takes, which
    // clamps it to the buffer) and 12 reads.
    rt::buffer_seek(triangleBuffer_, rt::buffer_seek_start, std::clamp<std::int64_t>(offset, -1, 2147483647));
    for (int k = 0; k < 12; ++k) {
        // Each value is a float the buffer held, or 0: stored back as a float, it reads the same.
        const float f = static_cast<float>(rt::buffer_read(triangleBuffer_, rt::buffer_f32));
        std::memcpy(outside_.data() + 4 * k, &f, sizeof f);
    }
    trianglePosition_ = -1;
    return {outside_.data()};
}

void BufferView::finish() const {
    if (plain_ && lastTriangle_ >= 0) trianglePosition_ = 48 * lastTriangle_ + 48;
    // When the two handles name one buffer, the later read decides its position.
    if (trianglesLast_) {
        seek(regionBuffer_, regionPosition_);
        seek(triangleBuffer_, trianglePosition_);
    } else {
        seek(triangleBuffer_, trianglePosition_);
        seek(regionBuffer_, regionPosition_);
    }
}

std::optional<ListView> list_view(std::span<const std::array<double, 12>> grid,
                                  std::span<const double> list) {
    if (static_cast<std::int64_t>(list.size()) < kHeaderValues) return std::nullopt;
    return ListView(grid, list);
}

std::optional<BufferView> buffer_view(rt::Buffer triangles, rt::Buffer regions, std::int64_t stride) {
    const rt::BufferContents t = rt::buffer_contents(triangles), r = rt::buffer_contents(regions);
    if (t.changes == 0 || r.changes == 0) return std::nullopt;
    BufferView view(triangles, regions, t, r, stride);
    if (view.value_count() < kHeaderValues) return std::nullopt;
    return view;
}

}  // namespace kaz_collision
