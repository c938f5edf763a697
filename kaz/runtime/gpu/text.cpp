/*
 * Draws and measures text with FreeType glyphs that are rendered once and kept in a single atlas
 * texture. All state sits in g_font, which load_font fills on first use and free_font resets.
 * Drawing decodes the string to code points, has glyph place each one in the atlas, then lays out
 * two triangles per visible glyph and sends them in one draw call. Measuring uses the same
 * decoding and advances but touches neither the atlas nor the GL context.
 */
#include <kaz/runtime/gpu/text.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <kaz/runtime/gpu/draw.h>
#include <kaz/runtime/gpu/internal.h>
#include <kaz/runtime/report.h>

namespace rt {
namespace {

constexpr int kPixelSize = 12;
constexpr int kAtlasSize = 512;

// One cached glyph: its rectangle in the atlas as texture coordinates, its bitmap size and
// placement in pixels, and its advance. A glyph without a bitmap, such as a space, keeps width and
// height 0, takes no atlas room and only moves the pen.
struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0;
    int left = 0, top = 0;  // bitmap offset from the pen on the baseline (top upward)
    double advance = 0;
};

struct Font {
    // Set by the first load attempt whether or not it worked, so a missing font is searched for
    // and reported once, not on every call. free_font clears it again.
    bool tried = false;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int ascender = 0;
    int line_height = 0;
    // Entries are valid only for the present atlas contents, so this map and the atlas are cleared
    // together.
    std::unordered_map<char32_t, Glyph> glyphs;
    gpu_detail::GlTexture atlas;
    Texture atlas_texture;
    // Top-left corner of the next free slot in the current row of glyphs, and the height of the
    // tallest glyph in that row so far.
    int shelf_x = 0, shelf_y = 0, shelf_height = 0;
};

// It owns the atlas texture.
Font& g_font = gpu_detail::process_lifetime<Font>();

// Returns the file of fontconfig's best match, which may be another font when the named one is not
// installed, or an empty path when nothing matches.
std::string find_font_file() {
    std::string path;
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            // The string belongs to the match pattern, so it is copied into path before that
            // pattern is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
                path = reinterpret_cast<char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
    }
    return path;
}

// Every user of g_font.face calls this first and stops on false; glyph and advance_of do not check
// the face themselves.
bool load_font() {
    if (g_font.tried) return g_font.face != nullptr;
    g_font.tried = true;
    const std::string path = find_font_file();
    if (path.empty() || FT_Init_FreeType(&g_font.library) != 0) {
        report_error("No font found for drawing text");
        return false;
    }
    if (FT_New_Face(g_font.library, path.c_str(), 0, &g_font.face) != 0 ||
        FT_Set_Pixel_Sizes(g_font.face, 0, kPixelSize) != 0) {
        report_error("Could not load the font " + path);
        // The face can exist here when only setting the size failed. It is released and nulled
        // because later calls take a non-null face as success. The library stays open until
        // free_font.
        if (g_font.face) FT_Done_Face(g_font.face);
        g_font.face = nullptr;
        return false;
    }
    // FreeType gives these metrics in 1/64 pixel, so the shift yields whole pixels: 768 >> 6 is
    // 12.
    g_font.ascender = static_cast<int>(g_font.face->size->metrics.ascender >> 6);
    g_font.line_height = static_cast<int>(g_font.face->size->metrics.height >> 6);
    return true;
}

// Decodes UTF-8; a malformed byte stands for itself (Latin-1).
std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many continuation bytes follow, and the next line keeps its
        // payload bits. For C3 A9, extra is 1 and cp starts as 3; the loop makes it (3 << 6) |
        // 0x29 = 233.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
        // The last continuation byte must lie inside the string, so a sequence cut off at the end
        // counts as malformed and is not read past.
        bool ok = i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Also catches lead bytes from F8 up and stray continuation bytes, for which extra alone
        // would not show an error. Only one byte is consumed, so decoding resumes at the very next
        // one.
        if (!ok || c >= 0xF8 || (c >= 0x80 && c < 0xC0)) {
            out.push_back(c);
            ++i;
        } else {
            out.push_back(cp);
            i += static_cast<std::size_t>(extra) + 1;
        }
    }
    return out;
}

// Forgets the cached glyphs along with their pixels, so pointers returned earlier by glyph are
// dead afterwards. Zeroing the texels also keeps remains of old glyphs out of the gaps between new
// ones.
void clear_atlas() {
    g_font.glyphs.clear();
    g_font.shelf_x = g_font.shelf_y = g_font.shelf_height = 0;
    if (g_font.atlas) {
        const std::uint8_t zero[4] = {0, 0, 0, 0};
        glClearTexImage(g_font.atlas.get(), 0, GL_RGBA, GL_UNSIGNED_BYTE, zero);
    }
}

// Renders the glyph into the atlas and caches it.
const Glyph* glyph(char32_t cp) {
    if (const auto it = g_font.glyphs.find(cp); it != g_font.glyphs.end()) return &it->second;
    if (FT_Load_Char(g_font.face, cp, FT_LOAD_RENDER) != 0) return nullptr;
    const FT_GlyphSlot slot = g_font.face->glyph;
    Glyph g;
    g.advance = static_cast<double>(slot->advance.x) / 64.0;
    g.width = static_cast<int>(slot->bitmap.width);
    g.height = static_cast<int>(slot->bitmap.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    if (g.width > 0 && g.height > 0) {
        if (!g_font.atlas) {
            g_font.atlas = gpu_detail::create_rgba_texture(kAtlasSize, kAtlasSize, nullptr);
            g_font.atlas_texture =
                gpu_detail::register_texture(g_font.atlas.get(), kAtlasSize, kAtlasSize, true);
            // Fresh texture storage has undefined contents, so it is zeroed before the first glyph
            // goes in.
            clear_atlas();
        }
        // Each glyph keeps one free column to its right and one free row below. At shelf_x 505 a
        // glyph 7 wide needs 513 columns, more than 512, so a new row starts under the tallest
        // glyph of the old one.
        if (g_font.shelf_x + g.width + 1 > kAtlasSize) {
            g_font.shelf_x = 0;
            g_font.shelf_y += g_font.shelf_height + 1;
            g_font.shelf_height = 0;
        }
        // No row is left, so the atlas restarts empty and this glyph goes to its top-left corner.
        if (g_font.shelf_y + g.height + 1 > kAtlasSize) clear_atlas();
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(g.width) * g.height * 4);
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * g.width + x) * 4;
                // White with the coverage in alpha, so one cached bitmap serves every text colour.
                // Source rows are pitch bytes apart, which can differ from the width, while rgba
                // is tightly packed.
                p[0] = p[1] = p[2] = 255;
                p[3] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
            }
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTextureSubImage2D(g_font.atlas.get(), 0, g_font.shelf_x, g_font.shelf_y, g.width, g.height, GL_RGBA,
                            GL_UNSIGNED_BYTE, rgba.data());
        g.u0 = static_cast<float>(g_font.shelf_x) / kAtlasSize;
        g.v0 = static_cast<float>(g_font.shelf_y) / kAtlasSize;
        g.u1 = static_cast<float>(g_font.shelf_x + g.width) / kAtlasSize;
        g.v1 = static_cast<float>(g_font.shelf_y + g.height) / kAtlasSize;
        g_font.shelf_x += g.width + 1;
        g_font.shelf_height = std::max(g_font.shelf_height, g.height);
    }
    return &g_font.glyphs.emplace(cp, g).first->second;
}

// Uses the cached advance if there is one, otherwise loads the character without rendering it, so
// measuring neither fills the atlas nor needs a GL context. A character that cannot be loaded
// counts as 0 wide.
double advance_of(char32_t cp) {
    if (const auto it = g_font.glyphs.find(cp); it != g_font.glyphs.end()) return it->second.advance;
    if (FT_Load_Char(g_font.face, cp, FT_LOAD_DEFAULT) != 0) return 0;
    return static_cast<double>(g_font.face->glyph->advance.x) / 64.0;
}

// Appends one 24-byte vertex: position in 12 bytes, colour in 4, texture coordinates in 8. The
// layout has to agree with vertex_format_2d, with which draw_text submits these bytes.
void put(std::vector<std::uint8_t>& out, float x, float y, const std::uint8_t rgba[4], float u, float v) {
    const float position[3] = {x, y, 0.0f};
    const float uv[2] = {u, v};
    const std::size_t at = out.size();
    out.resize(at + 24);
    std::memcpy(out.data() + at, position, 12);
    std::memcpy(out.data() + at + 12, rgba, 4);
    std::memcpy(out.data() + at + 16, uv, 8);
}

}  // namespace

namespace gpu_detail {
// The face goes before the library that made it. Assigning a new Font drops the atlas and clears
// tried, so text drawn later loads the font afresh.
void free_font() {
    if (g_font.atlas) unregister_texture(g_font.atlas_texture);
    if (g_font.face) FT_Done_Face(g_font.face);
    if (g_font.library) FT_Done_FreeType(g_font.library);
    g_font = Font{};
}
}  // namespace gpu_detail

void draw_text(double x, double y, std::string_view text) {
    if (!load_font() || !gpu_detail::ensure_context()) return;
    const int colour = draw_get_colour();
    const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(colour_get_red(colour)),
                                  static_cast<std::uint8_t>(colour_get_green(colour)),
                                  static_cast<std::uint8_t>(colour_get_blue(colour)),
                                  gpu_detail::alpha_byte(draw_get_alpha())};
    const std::vector<char32_t> chars = decode(text);
    // Glyphs first: rendering a new one may restart the atlas, which would spoil earlier quads.
    for (const char32_t cp : chars) {
        if (cp != '\n' && cp != '\r') glyph(cp);
    }
    std::vector<std::uint8_t> bytes;
    const double left = std::round(x);
    double pen = left;
    // y names the top of the line while glyphs hang from the baseline. With y 10 and ascender 12
    // the baseline is 22, and a glyph whose top is 9 starts at row 13.
    double baseline = std::round(y) + g_font.ascender;
    int count = 0;
    for (const char32_t cp : chars) {
        if (cp == '\n') {
            pen = left;
            baseline += g_font.line_height;
            continue;
        }
        if (cp == '\r') continue;
        const Glyph* g = glyph(cp);
        if (g == nullptr) continue;
        if (g->width > 0 && g->height > 0) {
            // Only the drawn position is rounded, which keeps texels on whole pixels; the pen
            // keeps its fraction so rounding errors do not add up along the line.
            const float x0 = static_cast<float>(std::round(pen) + g->left);
            const float y0 = static_cast<float>(baseline - g->top);
            const float x1 = x0 + static_cast<float>(g->width), y1 = y0 + static_cast<float>(g->height);
            put(bytes, x0, y0, rgba, g->u0, g->v0);
            put(bytes, x1, y0, rgba, g->u1, g->v0);
            put(bytes, x0, y1, rgba, g->u0, g->v1);
            put(bytes, x1, y0, rgba, g->u1, g->v0);
            put(bytes, x1, y1, rgba, g->u1, g->v1);
            put(bytes, x0, y1, rgba, g->u0, g->v1);
            count += 6;
        }
        pen += g->advance;
    }
    if (count == 0) return;
    gpu_detail::draw_vertices(bytes, count, gpu_detail::vertex_format_2d(), pr_trianglelist,
                              g_font.atlas_texture);
}

int string_width(std::string_view text) {
    if (!load_font()) return 0;
    double widest = 0, line = 0;
    for (const char32_t cp : decode(text)) {
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0;
        } else if (cp != '\r') {
            line += advance_of(cp);
        }
    }
    // The last line has no newline to close it, so it is compared here. Lines of 20.3 and 31.2
    // pixels give 32.
    return static_cast<int>(std::ceil(std::max(widest, line)));
}

int string_height(std::string_view text) {
    if (!load_font()) return 0;
    // Empty text counts as one line, and a trailing newline adds another.
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    return static_cast<int>(lines) * g_font.line_height;
}

}  // namespace rt
