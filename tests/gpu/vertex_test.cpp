/*
 * Checks that vertex data, written element by element or taken from existing bytes, has the layout
 * its format describes, and that it draws. A format is built by a begin, add, end sequence that
 * passes no handle until the end, so two formats cannot be built at once; a buffer is filled
 * between vertex_begin and vertex_end. Contents are read back by turning the vertex buffer into a
 * plain byte buffer, while the GpuTest cases draw into a 4 by 4 surface and read one pixel. A
 * LogCapture in scope counts the reports that refused calls make.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include <kaz/runtime/gpu/gpu.h>
#include "tests/gpu/gpu_fixture.h"

namespace {

using kaz_test::GpuTest;

// The toolkit's model layout: position, normal, texcoord, three colours: 44 bytes.
rt::VertexFormat model_format() {
    // The order of the adds fixes the offsets that later tests read: position at 0, normal at 12,
    // texcoord at 24, colours at 32, 36 and 40.
    rt::vertex_format_begin();
    rt::vertex_format_add_position_3d();
    rt::vertex_format_add_normal();
    rt::vertex_format_add_texcoord();
    rt::vertex_format_add_colour();
    rt::vertex_format_add_colour();
    rt::vertex_format_add_colour();
    return rt::vertex_format_end();
}

// Copies the four bytes out instead of casting the pointer, because the data need not be aligned
// for a float and reading it through a float pointer would break the aliasing rules. The caller
// must keep offset + 4 within the span; nothing here checks it.
float float_at(std::span<const std::uint8_t> bytes, std::size_t offset) {
    float f;
    std::memcpy(&f, bytes.data() + offset, 4);
    return f;
}

TEST(VertexFormat, ElementSizesAddUp) {
    const rt::VertexFormat f = model_format();
    EXPECT_EQ(rt::vertex_format_get_size(f), 44);
    rt::vertex_format_begin();
    rt::vertex_format_add_position();
    rt::vertex_format_add_colour();
    const rt::VertexFormat g = rt::vertex_format_end();
    // Two floats and one four-byte colour: 8 + 4 = 12.
    EXPECT_EQ(rt::vertex_format_get_size(g), 12);
    rt::vertex_format_delete(g);
    EXPECT_FALSE(rt::vertex_format_exists(g));
    // Asking a deleted format for its size answers 0.
    EXPECT_EQ(rt::vertex_format_get_size(g), 0);
}

TEST(VertexFormat, EmptyFormatOrStrayAddReports) {
    rt::LogCapture log;
    // No format is being built yet, so this add makes the first report. Ending a format that has
    // no elements makes the second and returns an invalid handle.
    rt::vertex_format_add_normal();
    rt::vertex_format_begin();
    EXPECT_FALSE(rt::vertex_format_end().valid());
    EXPECT_EQ(log.entries().size(), 2u);
}

TEST(VertexBuffer, ElementWritesLandAtTheirOffsets) {
    const rt::VertexFormat f = model_format();
    const rt::VertexBuffer vb = rt::vertex_create_buffer();
    rt::vertex_begin(vb, f);
    rt::vertex_position_3d(vb, 1, 2, 3);
    rt::vertex_normal(vb, 0, 0, 1);
    rt::vertex_texcoord(vb, 0.25, 0.75);
    rt::vertex_colour(vb, rt::make_colour_rgb(10, 20, 30), 1.0);
    // The second and third colour elements are filled with raw bytes: vertex_ubyte4 is accepted
    // where the format holds a colour, and its four values are stored in the order given.
    rt::vertex_ubyte4(vb, 1, 2, 3, 4);
    rt::vertex_ubyte4(vb, 255, 0, 0, 0);
    rt::vertex_end(vb);
    EXPECT_EQ(rt::vertex_get_number(vb), 1);
    const rt::Buffer b = rt::buffer_create_from_vertex_buffer(vb, rt::buffer_fixed, 1);
    const auto bytes = rt::buffer_bytes(b);
    // Asserted rather than expected, since the reads below index up to byte 43.
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(float_at(bytes, 0), 1.0f);
    EXPECT_EQ(float_at(bytes, 8), 3.0f);
    // The normal's z: the normal starts at 12, after three position floats, and x and y take 8
    // more bytes.
    EXPECT_EQ(float_at(bytes, 20), 1.0f);
    EXPECT_EQ(float_at(bytes, 24), 0.25f);
    EXPECT_EQ(float_at(bytes, 28), 0.75f);
    // Red, green and blue come first and alpha last; the alpha of 1.0 given to vertex_colour
    // becomes 255.
    const std::uint8_t colours[12] = {10, 20, 30, 255, 1, 2, 3, 4, 255, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data() + 32, colours, 12), 0);
    rt::buffer_delete(b);
    rt::vertex_delete_buffer(vb);
    rt::vertex_format_delete(f);
}

TEST(VertexBuffer, ColourAlphaIsClampedAndRoundedAndNaNIsZero) {
    rt::vertex_format_begin();
    rt::vertex_format_add_colour();
    const rt::VertexFormat f = rt::vertex_format_end();
    // Alpha is scaled by 255 and rounded: 0.5 gives 127.5, stored as 128. Values outside 0 to 1
    // take the nearer end. NaN has no nearer end, so its result of 0 is pinned here as a rule of
    // its own.
    const struct {
        double alpha;
        std::uint8_t byte;
    } cases[] = {{-1, 0}, {0, 0}, {0.5, 128}, {1, 255}, {2, 255}, {std::nan(""), 0}};
    const rt::VertexBuffer vb = rt::vertex_create_buffer();
    rt::vertex_begin(vb, f);
    for (const auto& c : cases) rt::vertex_colour(vb, rt::c_white, c.alpha);
    rt::vertex_end(vb);
    const rt::Buffer b = rt::buffer_create_from_vertex_buffer(vb, rt::buffer_fixed, 1);
    const auto bytes = rt::buffer_bytes(b);
    // With colour as the only element a vertex is 4 bytes, so the alpha of case i sits at i * 4 +
    // 3.
    ASSERT_EQ(bytes.size(), std::size(cases) * 4);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(bytes[i * 4 + 3], cases[i].byte) << "alpha " << cases[i].alpha;
    rt::buffer_delete(b);
    rt::vertex_delete_buffer(vb);
    rt::vertex_format_delete(f);
}

TEST(VertexBuffer, PartlyWrittenLastVertexIsDropped) {
    const rt::VertexFormat f = kaz_test::flat_format();
    const rt::VertexBuffer vb = rt::vertex_create_buffer();
    rt::vertex_begin(vb, f);
    rt::vertex_position_3d(vb, 0, 0, 0);
    rt::vertex_colour(vb, rt::c_white, 1);
    // The second vertex gets its 12 bytes of position but not its 4 bytes of colour, so vertex_end
    // must cut the data back from 28 bytes to 16.
    rt::vertex_position_3d(vb, 1, 1, 1);
    rt::vertex_end(vb);
    EXPECT_EQ(rt::vertex_get_number(vb), 1);
    EXPECT_EQ(rt::vertex_get_buffer_size(vb), 16);
    rt::vertex_delete_buffer(vb);
}

TEST(VertexBuffer, MismatchedOrStrayWritesReportAndChangeNothing) {
    const rt::VertexFormat f = kaz_test::flat_format();
    const rt::VertexBuffer vb = rt::vertex_create_buffer();
    rt::LogCapture log;
    rt::vertex_position_3d(vb, 0, 0, 0);  // before vertex_begin
    rt::vertex_begin(vb, f);
    rt::vertex_normal(vb, 0, 0, 1);  // the format wants a position first
    rt::vertex_end(vb);
    EXPECT_EQ(log.entries().size(), 2u);
    // Neither refused write may leave bytes behind, so ending the buffer finds no vertex at all.
    EXPECT_EQ(rt::vertex_get_number(vb), 0);
    rt::vertex_delete_buffer(vb);
}

TEST(VertexBuffer, FromBufferCopiesWholeVerticesAndFrozenReadsBack) {
    const rt::VertexFormat f = kaz_test::flat_format();
    // Three whole vertices of 16 bytes and 5 bytes over: 53 / 16 leaves 3, and the tail must not
    // be taken.
    std::vector<std::uint8_t> raw(16 * 3 + 5);
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i);
    const rt::Buffer source = rt::buffer_create_from_bytes(raw);
    const rt::VertexBuffer vb = rt::vertex_create_buffer_from_buffer(source, f);
    // The source goes before anything is read, which shows that the vertex buffer holds a copy of
    // its own.
    rt::buffer_delete(source);
    EXPECT_EQ(rt::vertex_get_number(vb), 3);
    rt::vertex_freeze(vb);
    EXPECT_TRUE(rt::vertex_is_frozen(vb));
    rt::LogCapture log;
    rt::vertex_begin(vb, f);  // frozen: refused
    EXPECT_EQ(log.entries().size(), 1u);
    // Freezing refuses new writes but not reading back, and the refused vertex_begin above must
    // not have emptied the buffer.
    const rt::Buffer back = rt::buffer_create_from_vertex_buffer(vb, rt::buffer_grow, 1);
    const auto bytes = rt::buffer_bytes(back);
    ASSERT_EQ(bytes.size(), 48u);
    // Compares the 48 bytes read back with the first 48 of raw; the 5 left over are never looked
    // at.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), raw.begin()));
    rt::buffer_delete(back);
    rt::vertex_delete_buffer(vb);
}

TEST(VertexBuffer, FromBytesTakesWholeVertices) {
    const rt::VertexFormat f = kaz_test::flat_format();
    std::vector<std::uint8_t> raw(16 * 3 + 5);
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i);
    const rt::VertexBuffer vb = rt::vertex_create_buffer_from_bytes(raw, f);
    EXPECT_EQ(rt::vertex_get_number(vb), 3);
    EXPECT_EQ(rt::vertex_get_format(vb), f);
    EXPECT_FALSE(rt::vertex_is_frozen(vb));
    const rt::Buffer back = rt::buffer_create_from_vertex_buffer(vb, rt::buffer_grow, 1);
    const auto bytes = rt::buffer_bytes(back);
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), raw.begin()));
    rt::buffer_delete(back);
    rt::vertex_delete_buffer(vb);
    // A default VertexFormat names no format, so there is no vertex size to divide the bytes by
    // and no buffer is made.
    EXPECT_FALSE(rt::vertex_create_buffer_from_bytes(raw, rt::VertexFormat{}).valid());
}

// A buffer on shared bytes keeps their owner alive until it lets them go: by taking a copy of its
// own, by being written again, or by being deleted. Shared bytes are never written.
TEST(VertexBuffer, SharedBytesLiveAsLongAsTheirBuffer) {
    const rt::VertexFormat f = kaz_test::flat_format();
    auto owner = std::make_shared<std::vector<std::uint8_t>>(16 * 3 + 5);
    // The largest value is 3 * 52 = 156, so nothing wraps and each byte differs from the others; a
    // shifted copy would show.
    for (std::size_t i = 0; i < owner->size(); ++i) (*owner)[i] = static_cast<std::uint8_t>(3 * i);
    // A separate copy, so that comparing still works once the shared bytes are gone.
    const std::vector<std::uint8_t> expected(owner->begin(), owner->begin() + 48);
    // Tells whether an owner remains without being one itself.
    const std::weak_ptr<std::vector<std::uint8_t>> watch = owner;
    // Copies the contents into a vector of its own before deleting the temporary buffer, so the
    // result does not depend on that buffer or on the vertex buffer.
    const auto read_back = [](rt::VertexBuffer vb) {
        const rt::Buffer b = rt::buffer_create_from_vertex_buffer(vb, rt::buffer_grow, 1);
        const auto bytes = rt::buffer_bytes(b);
        std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
        rt::buffer_delete(b);
        return out;
    };

    // Each of the three lets the bytes go in a different way: kept by deletion, copied by
    // vertex_unshare and written by a new vertex_begin.
    const rt::VertexBuffer kept = rt::vertex_create_buffer_sharing(*owner, owner, f);
    const rt::VertexBuffer copied = rt::vertex_create_buffer_sharing(*owner, owner, f);
    const rt::VertexBuffer written = rt::vertex_create_buffer_sharing(*owner, owner, f);
    rt::vertex_freeze(kept);
    // From here on only the vertex buffers can keep the bytes alive.
    owner.reset();
    EXPECT_FALSE(watch.expired());
    for (const rt::VertexBuffer vb : {kept, copied, written}) {
        EXPECT_EQ(rt::vertex_get_number(vb), 3);
        EXPECT_EQ(rt::vertex_get_buffer_size(vb), 48);
        EXPECT_EQ(rt::vertex_get_format(vb), f);
        EXPECT_EQ(read_back(vb), expected);
    }
    rt::LogCapture log;
    rt::vertex_begin(kept, f);  // frozen: refused, the shared bytes untouched
    EXPECT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(read_back(kept), expected);

    rt::vertex_unshare(copied);
    EXPECT_EQ(read_back(copied), expected);
    // Beginning again starts from empty, so the buffer ends with one vertex and not with four.
    rt::vertex_begin(written, f);
    rt::vertex_position_3d(written, 1, 2, 3);
    rt::vertex_colour(written, 0, 1);
    rt::vertex_end(written);
    EXPECT_EQ(rt::vertex_get_number(written), 1);
    EXPECT_EQ(read_back(kept), expected);  // what was shared is unchanged
    // The last holder goes here. If copied or written still held the owner, watch would not have
    // expired on the next line.
    rt::vertex_delete_buffer(kept);
    EXPECT_TRUE(watch.expired());
    // The unshared buffer must still read the same after the bytes it came from are freed.
    EXPECT_EQ(read_back(copied), expected);
    for (const rt::VertexBuffer vb : {copied, written}) rt::vertex_delete_buffer(vb);

    // Two refusals: a format that names nothing, and bytes that come without an owner to keep them
    // alive.
    const auto bytes = std::make_shared<std::vector<std::uint8_t>>(16);
    EXPECT_FALSE(rt::vertex_create_buffer_sharing(*bytes, bytes, rt::VertexFormat{}).valid());
    EXPECT_FALSE(rt::vertex_create_buffer_sharing(*bytes, nullptr, f).valid());
}

TEST(VertexBuffer, FromBufferExtTakesARange) {
    const rt::VertexFormat f = kaz_test::flat_format();
    std::vector<std::uint8_t> raw(16 * 4);
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i);
    const rt::Buffer source = rt::buffer_create_from_bytes(raw);
    // Starts at byte 16 and asks for 10 vertices, but only (64 - 16) / 16 = 3 remain, so the count
    // is cut to 3.
    const rt::VertexBuffer vb = rt::vertex_create_buffer_from_buffer_ext(source, f, 16, 10);
    EXPECT_EQ(rt::vertex_get_number(vb), 3);
    const rt::Buffer back = rt::buffer_create_from_vertex_buffer(vb, rt::buffer_grow, 1);
    // Each raw byte equals its index, so the first byte read back is the start offset itself.
    EXPECT_EQ(rt::buffer_bytes(back)[0], 16);
    rt::buffer_delete(back);
    rt::buffer_delete(source);
    rt::vertex_delete_buffer(vb);
}

TEST(VertexBuffer, LiveCountAndStaleHandles) {
    // Measured against a starting count, so that buffers alive elsewhere in the process do not
    // matter.
    const int before = rt::vertex_buffer_live_count();
    const rt::VertexBuffer vb = rt::vertex_create_buffer();
    EXPECT_EQ(rt::vertex_buffer_live_count(), before + 1);
    rt::vertex_delete_buffer(vb);
    // The second delete meets a stale handle and must not lower the count again.
    rt::vertex_delete_buffer(vb);
    EXPECT_EQ(rt::vertex_buffer_live_count(), before);
    EXPECT_FALSE(rt::vertex_exists(vb));
    EXPECT_FALSE(rt::buffer_create_from_vertex_buffer(vb, rt::buffer_fixed, 1).valid());
    rt::vertex_submit(vb, rt::pr_trianglelist, rt::no_texture);  // nothing happens
}

TEST_F(GpuTest, SubmitDrawsWithTheBaseTexture) {
    const rt::Surface target = rt::surface_create(4, 4);
    rt::surface_set_target(target);
    rt::vertex_format_begin();
    rt::vertex_format_add_position();
    rt::vertex_format_add_texcoord();
    const rt::VertexFormat f = rt::vertex_format_end();
    // One opaque green pixel; if the texture were not bound, the pixel read at the end would not
    // be this green.
    const std::vector<std::uint8_t> green = {0, 255, 0, 255};
    const rt::Sprite s = rt::sprite_create_from_rgba(1, 1, green);
    const rt::VertexBuffer vb = rt::vertex_create_buffer();
    rt::vertex_begin(vb, f);
    // Two triangles that together cover the whole 4 by 4 surface, split along the line from (4, 0)
    // to (0, 4).
    for (const auto& [x, y] : {std::pair{0, 0}, {4, 0}, {0, 4}, {4, 0}, {4, 4}, {0, 4}}) {
        rt::vertex_position(vb, x, y);
        rt::vertex_texcoord(vb, 0.5, 0.5);
    }
    rt::vertex_end(vb);
    rt::vertex_freeze(vb);
    rt::vertex_submit(vb, rt::pr_trianglelist, rt::sprite_get_texture(s, 0));
    rt::surface_reset_target();
    // No colour element: the default shader's vertex colour reads white.
    EXPECT_EQ(kaz_test::pixel(target, 2, 2), (kaz_test::Rgba{0, 255, 0, 255}));
    rt::vertex_delete_buffer(vb);
    rt::vertex_format_delete(f);
    rt::sprite_delete(s);
    rt::surface_free(target);
}

// A buffer uploaded ahead of its first draw draws the same; one written again after its upload draws
// what was written last.
TEST_F(GpuTest, UploadAheadOfTheDrawKeepsTheBytesCurrent) {
    const rt::Surface target = rt::surface_create(4, 4);
    rt::vertex_format_begin();
    rt::vertex_format_add_position();
    rt::vertex_format_add_colour();
    const rt::VertexFormat f = rt::vertex_format_end();
    const rt::VertexBuffer vb = rt::vertex_create_buffer();
    // Writes the same two triangles each time and changes only the colour, so the pixel tells
    // which contents were drawn.
    const auto fill = [&](int colour) {
        rt::vertex_begin(vb, f);
        for (const auto& [x, y] : {std::pair{0, 0}, {4, 0}, {0, 4}, {4, 0}, {4, 4}, {0, 4}}) {
            rt::vertex_position(vb, x, y);
            rt::vertex_colour(vb, colour, 1);
        }
        rt::vertex_upload(vb);  // being written: nothing to send yet
        rt::vertex_end(vb);
    };
    const auto draw = [&] {
        rt::surface_set_target(target);
        // Clearing first keeps the result of an earlier draw from passing for this one.
        rt::draw_clear(0);
        rt::vertex_submit(vb, rt::pr_trianglelist, rt::no_texture);
        rt::surface_reset_target();
        return kaz_test::pixel(target, 2, 2);
    };
    fill(rt::make_colour_rgb(0, 255, 0));
    rt::vertex_upload(vb);
    EXPECT_EQ(draw(), (kaz_test::Rgba{0, 255, 0, 255}));
    fill(rt::make_colour_rgb(0, 0, 255));
    rt::vertex_upload(vb);
    rt::vertex_upload(vb);  // current: sends nothing again
    EXPECT_EQ(draw(), (kaz_test::Rgba{0, 0, 255, 255}));
    // No upload follows this fill: vertex_submit has to see that the bytes changed and send them
    // itself, or the pixel would stay blue.
    fill(rt::make_colour_rgb(255, 0, 0));
    EXPECT_EQ(draw(), (kaz_test::Rgba{255, 0, 0, 255}));
    rt::vertex_delete_buffer(vb);
    rt::vertex_upload(vb);  // a stale handle: nothing happens
    rt::vertex_format_delete(f);
    rt::surface_free(target);
}

// Shared bytes reach the GPU as a buffer's own do.
TEST_F(GpuTest, SharedBytesDraw) {
    const rt::Surface target = rt::surface_create(4, 4);
    rt::vertex_format_begin();
    rt::vertex_format_add_position();
    rt::vertex_format_add_colour();
    const rt::VertexFormat f = rt::vertex_format_end();
    // An ordinary buffer is written only to obtain bytes in the right layout, which are then
    // copied into the vector to be shared.
    const rt::VertexBuffer own = rt::vertex_create_buffer();
    rt::vertex_begin(own, f);
    for (const auto& [x, y] : {std::pair{0, 0}, {4, 0}, {0, 4}, {4, 0}, {4, 4}, {0, 4}}) {
        rt::vertex_position(own, x, y);
        rt::vertex_colour(own, rt::make_colour_rgb(255, 0, 255), 1);
    }
    rt::vertex_end(own);
    const rt::Buffer b = rt::buffer_create_from_vertex_buffer(own, rt::buffer_grow, 1);
    const auto bytes = rt::buffer_bytes(b);
    const auto owner = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    rt::buffer_delete(b);
    // Both the byte buffer and the first vertex buffer are gone before the draw, so the pixel can
    // only come from the shared vector.
    rt::vertex_delete_buffer(own);
    const rt::VertexBuffer shared = rt::vertex_create_buffer_sharing(*owner, owner, f);
    rt::vertex_upload(shared);
    rt::surface_set_target(target);
    rt::draw_clear(0);
    rt::vertex_submit(shared, rt::pr_trianglelist, rt::no_texture);
    rt::surface_reset_target();
    EXPECT_EQ(kaz_test::pixel(target, 1, 2), (kaz_test::Rgba{255, 0, 255, 255}));
    rt::vertex_delete_buffer(shared);
    rt::vertex_format_delete(f);
    rt::surface_free(target);
}

}  // namespace
