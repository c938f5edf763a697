/*
 * Builds the vertex formats, default textures and starting values of the globals, then fetches the
 * uniform tables. The default textures are added straight after the registry is emptied, which is
 * what gives them ids 0 and 7.
 */
#include <kaz/model/init.h>

#include <kaz/model/globals.h>
#include <kaz/model/uniform_tables.h>
#include <kaz/runtime/files.h>
#include <kaz/runtime/gpu/draw.h>
#include <kaz/runtime/gpu/surface.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/gpu/vertex.h>

namespace {

void build_vertex_formats() {
    // Starts from 0 so that a second call counts to 44 again: 12 + 12 + 8 + 3 * 4.
    KAZ_format_bytes = 0;
    rt::vertex_format_begin();
    rt::vertex_format_add_position_3d();
    KAZ_format_bytes += 12;
    rt::vertex_format_add_normal();
    KAZ_format_bytes += 12;
    rt::vertex_format_add_texcoord();
    KAZ_format_bytes += 8;
    for (int colour = 0; colour < 3; ++colour) {  // tangent, bone numbers, bone weights
        rt::vertex_format_add_color();
        KAZ_format_bytes += 4;
    }
    KAZ_format = rt::vertex_format_end();

    rt::vertex_format_begin();
    rt::vertex_format_add_position_3d();
    KAZ_wireframe = rt::vertex_format_end();
}

rt::Sprite surface_snapshot(rt::Surface surface) {
    return rt::sprite_create_from_surface(surface, 0, 0, 64, 64, false, false, 0, 0);
}

// Both defaults come from one surface: each sprite copies it when made.
void register_default_textures() {
    const rt::Surface surface = rt::surface_create(64, 64);
    rt::surface_set_target(surface);
    rt::draw_clear(8421504);
    kaz_texture_add(surface_snapshot(surface), "TexDefault", 0);
    // The usual encoding of an unbent normal: x and y near 0, z at 1.
    rt::draw_clear(rt::make_colour_rgb(128, 128, 255));
    kaz_texture_add(surface_snapshot(surface), "NomDefault", 0);
    // Drawing goes back to the previous target before the surface is freed, so a freed surface is
    // never the target.
    rt::surface_reset_target();
    rt::surface_free(surface);
}

}  // namespace

int kaz_init() {
    build_vertex_formats();

    KAZ_modelList = {};
    KAZ_pathList = {};
    KAZ_pathModel = rt::vertex_create_buffer();
    KAZ_textureList = {};
    register_default_textures();

    KAZ_ambientColor = {0.4, 0.4, 0.4};
    // An empty list has no element 0 to write, so it is given one first.
    if (KAZ_lights.empty()) KAZ_lights.resize(1);
    KAZ_lights[0] = 0;
    KAZ_colTriBytes = 48;

    const std::string folder = rt::working_directory() + "KAZ compiled models";
    if (!rt::directory_exists(folder)) rt::directory_create(folder);

    kaz__init_uniform_tables();
    return 0;
}
