// The texture section: compiled textures (a rectangle on a page image from the save area) and
// embedded ones (raw pixels in the file).
#include <algorithm>

#include <kaz/model/globals.h>
#include <kaz/model/load_sections.h>
#include <kaz/model/model_load.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/files.h>
#include <kaz/runtime/gpu/context.h>
#include <kaz/runtime/gpu/surface.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/report.h>

namespace {

// Larger sides than this cannot be held by the platform's textures.
constexpr int kMaxTextureSide = 16384;

// A compiled texture's name becomes part of a file name in the save area; one that could reach
// outside its folder is not opened.
bool safe_file_name(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

rt::Sprite find_compiled_sprite(LoadContext& load, const std::string& name) {
    // A page registered under its own name (by the compiler, or by another model) is shared...
    const auto registered = std::find_if(KAZ_textureList.begin(), KAZ_textureList.end(),
                                         [&](const TextureEntry& e) { return e.name == name; });
    // ...unless its sprite was released since: then the image is loaded again.
    if (registered != KAZ_textureList.end() && rt::sprite_exists(registered->sprite)) {
        return registered->sprite;
    }
    if (!safe_file_name(name)) {
        load.file.refuse("texture name \"" + name + "\" is not a plain file name");
        return rt::Sprite{};
    }
    if (name == kKazNoTexturePage) return rt::Sprite{};
    // Without its page a compiled texture has no pixels: the model would draw blank where it loaded
    // "successfully".
    const std::string image = rt::resolve_path(rt::game_save_id() + "KAZ compiled models\\" + name + ".png");
    if (!rt::file_exists(image)) {
        load.file.refuse("the texture page " + image + " is missing");
        return rt::Sprite{};
    }
    const rt::Sprite sprite = rt::sprite_add(image, 0, false, false, 0, 0);
    if (!sprite.valid()) load.file.refuse("the texture page " + image + " cannot be read");
    return sprite;
}

void read_compiled_texture(LoadContext& load, const std::string& name, int position) {
    const rt::Sprite sprite = find_compiled_sprite(load, name);
    const int id = kaz_texture_add(sprite, load.compiled_name(name, position), 1);
    const double texX = load.file.read(rt::buffer_f32);
    const double texY = load.file.read(rt::buffer_f32);
    const double texW = load.file.read(rt::buffer_f32);
    const double texH = load.file.read(rt::buffer_f32);
    kaz_texture_set_size(id, texX, texY, texW, texH);
}

// All embedded textures of a file go through one surface and one pixel buffer, resized per texture.
struct PixelScratch {
    const rt::Owned<rt::Surface> surface{rt::surface_create(1, 1)};
    const rt::Owned<rt::Buffer> pixels{rt::buffer_create(1, rt::buffer_fast, 1)};
};

// False when the pixels do not fit in the file.
bool read_embedded_texture(LoadContext& load, PixelScratch& scratch, const std::string& name) {
    ModelFileReader& file = load.file;
    const int w = static_cast<int>(file.read(rt::buffer_u16));
    const int h = static_cast<int>(file.read(rt::buffer_u16));
    const double flag = file.read(rt::buffer_bool);
    const double bytes = double(w) * double(h) * 4;
    if (w > kMaxTextureSide || h > kMaxTextureSide) {
        file.stop("texture \"" + name + "\" of " + std::to_string(w) + "x" + std::to_string(h) +
                  " pixels is too large");
        return false;
    }
    if (!file.require(bytes, "the pixels of texture \"" + name + "\"")) return false;
    rt::Sprite sprite;
    if (bytes > 0 && !rt::gpu_available()) {
        load.needsGpu = true;
        file.stop("texture \"" + name + "\" needs a GL context for its pixels, and none can be opened");
        return false;
    }
    if (bytes > 0) {
        rt::surface_resize(scratch.surface.get(), w, h);
        rt::buffer_resize(scratch.pixels.get(), static_cast<int>(bytes));
        rt::buffer_copy(file.buffer(), file.tell(), static_cast<int>(bytes), scratch.pixels.get(), 0);
        file.skip(bytes, "texture pixels");
        rt::buffer_set_surface(scratch.pixels.get(), scratch.surface.get(), 0, 0, 0);
        sprite = rt::sprite_create_from_surface(scratch.surface.get(), 0, 0, w, h, false, false, 0, 0);
    }
    kaz_texture_add(sprite, name, flag);
    return true;
}

}  // namespace

void kaz__load_textures(LoadContext& load) {
    ModelFileReader& file = load.file;
    file.seek(load.offset(Section::textures));
    const int count = static_cast<int>(file.read(rt::buffer_bool));
    PixelScratch scratch;
    // The smallest texture record: a bare NUL name and its fixed fields.
    const double smallest = load.compiled ? 1 + 16 : 1 + 5;
    if (!file.require(count * smallest, std::to_string(count) + " textures")) return;
    for (int i = 0; i < count; ++i) {
        const std::string name = file.read_string();
        if (load.compiled) {
            read_compiled_texture(load, name, i);
        } else if (!read_embedded_texture(load, scratch, name)) {
            return;
        }
    }
}
