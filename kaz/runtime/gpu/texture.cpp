/*
 * Keeps sprites and textures in two registries that refer to each other by id. Sprite pixels live
 * on the CPU, and a GL object is made only when texture_gl_name is first asked for it, so sprites
 * can be created, read and saved without a GL context. Surfaces and the font atlas register their
 * textures here too but own the GL objects themselves. Removing a texture record therefore ends
 * the handle, while the GL object goes with its owner.
 */
#include <kaz/runtime/gpu/texture.h>

#include <algorithm>
#include <string>

#include <kaz/runtime/gpu/internal.h>
#include <kaz/runtime/gpu/png.h>
#include <kaz/runtime/gpu/registry.h>
#include <kaz/runtime/gpu/surface.h>
#include <kaz/runtime/report.h>

namespace rt {
namespace {

// What a texture handle refers to. The GL name is a plain number that is never deleted through
// this record.
struct TextureRecord {
    GLuint name = 0;  // held by its owner; a sprite's or surface's is 0 until first used on the GPU
    int width = 0;
    int height = 0;
    bool internal = false;  // not counted: the platform's own (font atlas)
    int sprite = -1;        // owning sprite, or -1
    int surface = -1;       // owning surface, which gives its GL name when first used on the GPU
};

// A sprite's CPU pixels, which stay the source for copies, reads and saving even after the upload.
// rgba holds width * height * 4 bytes.
struct SpriteRecord {
    int width = 0;
    int height = 0;
    int x_origin = 0;
    int y_origin = 0;
    std::vector<std::uint8_t> rgba;
    Texture texture;
    gpu_detail::GlTexture uploaded;  // its texture's GL object, once drawn with
};

gpu_detail::Registry<TextureRecord> g_textures;
// Its records own their GL textures, and so does the white texture.
auto& g_sprites = gpu_detail::process_lifetime<gpu_detail::Registry<SpriteRecord>>();
// Number of live records marked internal, which texture_live_count subtracts. It changes only in
// register_texture, unregister_texture and free_texture_objects.
int g_internal_textures = 0;
// A single white texel that stands in for dead or unusable texture handles, made on first need.
auto& g_white = gpu_detail::process_lifetime<gpu_detail::GlTexture>();

// Every sprite is made here. The sprite is added first because its texture record needs the
// sprite's id; the texture handle is then stored back in the sprite, which links the two both
// ways.
Sprite add_sprite(int w, int h, std::vector<std::uint8_t> rgba, int xo, int yo) {
    SpriteRecord record;
    record.width = w;
    record.height = h;
    record.x_origin = xo;
    record.y_origin = yo;
    record.rgba = std::move(rgba);
    const int id = g_sprites.add(std::move(record));
    TextureRecord texture;
    texture.width = w;
    texture.height = h;
    texture.sprite = id;
    g_sprites.get(id)->texture = Texture(g_textures.add(texture));
    return Sprite(id);
}

}  // namespace

namespace gpu_detail {

// Makes immutable storage with one mip level, so a change of size needs a new texture. With null
// pixels the contents stay undefined until the caller writes them.
GlTexture create_rgba_texture(int w, int h, const std::uint8_t* rgba) {
    GLuint name = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &name);
    GlTexture texture(name);
    glTextureStorage2D(name, 1, GL_RGBA8, w, h);
    if (rgba != nullptr) {
        // Rows are tightly packed. With an alignment of 8 left over from elsewhere, a 3 pixel row
        // of 12 bytes would be read as 16 and the image would be skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTextureSubImage2D(name, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    return texture;
}

// The caller keeps ownership of the GL object and calls unregister_texture when it goes.
Texture register_texture(GLuint name, int w, int h, bool internal) {
    TextureRecord record;
    record.name = name;
    record.width = w;
    record.height = h;
    record.internal = internal;
    if (internal) ++g_internal_textures;
    return Texture(g_textures.add(record));
}

// Registers with GL name 0; the surface id lets texture_gl_name have the surface realized on first
// use.
Texture register_surface_texture(Surface surface, int w, int h) {
    TextureRecord record;
    record.width = w;
    record.height = h;
    record.surface = surface.id;
    return Texture(g_textures.add(record));
}

// Changes the record in place, so handles already given out stay valid and see the new name and
// size. A dead handle is ignored.
void update_texture(Texture texture, GLuint name, int w, int h) {
    if (TextureRecord* r = g_textures.get(texture.id)) {
        r->name = name;
        r->width = w;
        r->height = h;
    }
}

// The internal count is lowered before the record is removed, since r no longer refers to it
// afterwards. A second call with the same handle does nothing.
void unregister_texture(Texture texture) {
    if (TextureRecord* r = g_textures.get(texture.id)) {
        if (r->internal) --g_internal_textures;
        g_textures.remove(texture.id);
    }
}

// Turns a handle into a GL name, creating the GL object on first use. Needs a current context. A
// texture that still has no name after that gets the white one, so the result can be bound in
// every case.
GLuint texture_gl_name(Texture texture) {
    TextureRecord* r = g_textures.get(texture.id);
    if (r != nullptr && r->name == 0 && r->surface >= 0) realize_surface(Surface(r->surface));
    if (r != nullptr && r->name == 0 && r->sprite >= 0) {
        if (SpriteRecord* s = g_sprites.get(r->sprite)) {
            s->uploaded = create_rgba_texture(s->width, s->height, s->rgba.data());
            // Remembered in the texture record, so the pixels are uploaded only once.
            r->name = s->uploaded.get();
        }
    }
    if (r != nullptr && r->name != 0) return r->name;
    if (!g_white) {
        const std::uint8_t white[4] = {255, 255, 255, 255};
        g_white = create_rgba_texture(1, 1, white);
    }
    return g_white.get();
}

void free_all_sprites() {
    // The texture records go first, while the sprites that hold their handles can still be walked;
    // clearing the sprites then drops their GL objects.
    g_sprites.for_each([](int, SpriteRecord& s) { g_textures.remove(s.texture.id); });
    g_sprites.clear();
}

// Drops every remaining texture record, whoever registered it, so all texture handles given out
// before are dead afterwards.
void free_texture_objects() {
    g_white = GlTexture{};
    g_textures.clear();
    g_internal_textures = 0;
}

}  // namespace gpu_detail

Sprite sprite_add(std::string_view path, int, bool, bool, int x_origin, int y_origin) {
    Image image;
    if (!png_read(path, image)) {
        report_error("Could not load the image " + std::string(path));
        return Sprite{};
    }
    return add_sprite(image.width, image.height, std::move(image.rgba), x_origin, y_origin);
}

// The origin is kept as passed and counts from the corner of the clipped copy, not of the
// rectangle asked for.
Sprite sprite_create_from_surface(Surface surface, int x, int y, int w, int h, bool, bool, int x_origin,
                                  int y_origin) {
    const int sw = surface_get_width(surface), sh = surface_get_height(surface);
    // On a surface 100 wide, x -10 with w 30 gives columns 0 to 20, and x 90 with w 30 gives 90 to
    // 100. An invalid surface has size 0, so its rectangle is always empty and ends at the return
    // below.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // In 64 bits: a far corner past the int range clips instead of overflowing.
    const long long x1 = std::min<long long>(static_cast<long long>(x) + w, sw);
    const long long y1 = std::min<long long>(static_cast<long long>(y) + h, sh);
    if (x1 <= x0 || y1 <= y0) return Sprite{};
    // The whole surface is read back, then the rectangle is cut out row by row, so the cost
    // follows the surface's size and not the rectangle's.
    std::vector<std::uint8_t> all(static_cast<std::size_t>(sw) * sh * 4);
    gpu_detail::read_surface_rgba(surface, all);
    const int cw = static_cast<int>(x1) - x0, ch = static_cast<int>(y1) - y0;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(cw) * ch * 4);
    for (int row = 0; row < ch; ++row) {
        const auto* from = all.data() + (static_cast<std::size_t>(y0 + row) * sw + x0) * 4;
        std::copy(from, from + cw * 4, rgba.data() + static_cast<std::size_t>(row) * cw * 4);
    }
    return add_sprite(cw, ch, std::move(rgba), x_origin, y_origin);
}

Sprite sprite_create_from_rgba(int w, int h, std::span<const std::uint8_t> rgba) {
    // The sides are checked first because a negative one would turn into a huge size_t. A 2 by 3
    // image needs 24 bytes; bytes beyond that are ignored.
    if (w < 1 || h < 1 || rgba.size() < static_cast<std::size_t>(w) * h * 4) return Sprite{};
    return add_sprite(
        w, h, std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(w) * h * 4),
        0, 0);
}

Sprite sprite_duplicate(Sprite sprite) {
    const SpriteRecord* s = g_sprites.get(sprite.id);
    if (s == nullptr) return Sprite{};
    // The pixels are copied into add_sprite's by-value parameter, so the new sprite shares nothing
    // with the old one and gets its own texture.
    return add_sprite(s->width, s->height, s->rgba, s->x_origin, s->y_origin);
}

bool sprite_exists(Sprite sprite) {
    return g_sprites.get(sprite.id) != nullptr;
}

void sprite_delete(Sprite sprite) {
    SpriteRecord* s = g_sprites.get(sprite.id);
    if (s == nullptr) return;
    // The texture handle is read from the sprite's record, so its texture has to be removed before
    // the sprite is.
    g_textures.remove(s->texture.id);
    g_sprites.remove(sprite.id);
}

int sprite_get_width(Sprite sprite) {
    const SpriteRecord* s = g_sprites.get(sprite.id);
    return s ? s->width : 0;
}
int sprite_get_height(Sprite sprite) {
    const SpriteRecord* s = g_sprites.get(sprite.id);
    return s ? s->height : 0;
}
int sprite_get_xoffset(Sprite sprite) {
    const SpriteRecord* s = g_sprites.get(sprite.id);
    return s ? s->x_origin : 0;
}
int sprite_get_yoffset(Sprite sprite) {
    const SpriteRecord* s = g_sprites.get(sprite.id);
    return s ? s->y_origin : 0;
}

Texture sprite_get_texture(Sprite sprite, int) {
    const SpriteRecord* s = g_sprites.get(sprite.id);
    return s ? s->texture : Texture{};
}

std::vector<std::uint8_t> sprite_get_rgba(Sprite sprite) {
    const SpriteRecord* s = g_sprites.get(sprite.id);
    return s ? s->rgba : std::vector<std::uint8_t>{};
}

std::array<std::uint8_t, 4> sprite_get_pixel(Sprite sprite, int x, int y) {
    const SpriteRecord* s = g_sprites.get(sprite.id);
    if (s == nullptr || x < 0 || y < 0 || x >= s->width || y >= s->height) return {0, 0, 0, 0};
    // Four bytes per pixel, row by row: in an image 3 wide, pixel (2, 1) starts at byte (1 * 3 +
    // 2) * 4 = 20.
    const auto* p = s->rgba.data() + (static_cast<std::size_t>(y) * s->width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool sprite_save(Sprite sprite, int, std::string_view path) {
    const SpriteRecord* s = g_sprites.get(sprite.id);
    if (s == nullptr) {
        report_error("Could not save the sprite to " + std::string(path) + ": the sprite does not exist");
        return false;
    }
    if (const WriteResult written = png_write(path, s->width, s->height, s->rgba); !written) {
        report_error("Could not save the sprite to " + std::string(path) + ": " + written.error);
        return false;
    }
    return true;
}

bool texture_exists(Texture texture) {
    return g_textures.get(texture.id) != nullptr;
}
int texture_get_width(Texture texture) {
    const TextureRecord* t = g_textures.get(texture.id);
    return t ? t->width : 0;
}
int texture_get_height(Texture texture) {
    const TextureRecord* t = g_textures.get(texture.id);
    return t ? t->height : 0;
}

int sprite_live_count() {
    return g_sprites.live();
}
// Leaves out internal textures, so drawing text does not change the count.
int texture_live_count() {
    return g_textures.live() - g_internal_textures;
}

}  // namespace rt
