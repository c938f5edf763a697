#pragma once
// Procedural textures for the demo models, written embedded in the model files (RGBA bytes, row 0
// at the top, v = 0). Every generator is deterministic: noise takes a fixed seed.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "tools/kaz_content/geometry.h"
#include "tools/model_writer/model_file_writer.h"

namespace kaz_content {

struct Image {
    int width = 0, height = 0;
    kaz_writer::Bytes pixels;  // RGBA

    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 255) {}
    void set(int x, int y, Rgba c);
    Rgba get(int x, int y) const;
};

// Smooth tileable value noise in [0, 1] at (u, v) in [0, 1), `cells` lattice cells across, summed
// over `octaves` octaves.
double tile_noise(unsigned seed, double u, double v, int cells, int octaves);

Rgba mix(Rgba a, Rgba b, double t);

// Fills an image from a function of (u, v) in [0, 1).
Image paint_image(int w, int h, const std::function<Rgba(double u, double v)>& f);

Image checker_image(int w, int h, int cells, Rgba a, Rgba b);
Image noise_image(int w, int h, unsigned seed, int cells, Rgba dark, Rgba light);
Image bark_image(int w, int h);
Image leaves_image(int w, int h);
Image grass_image(int w, int h);
Image tiles_image(int w, int h, int tiles, Rgba grout, Rgba a, Rgba b, unsigned seed);
Image stone_image(int w, int h, unsigned seed);
Image skin_image(int w, int h, Rgba base);
// A sphere map: the surroundings as seen in a mirror ball (sky above, ground below, a sun).
Image spheremap_image(int w, int h);
// An equirectangular panorama: v = 0 straight up, u the angle about the vertical axis.
Image panorama_image(int w, int h);

// A normal map from a tileable height field in [0, 1]: the shaders decode the normal as
// 1 - 2 * rgb and the relief height from alpha as (a - 0.25) * 4 / 3.
Image normal_map_from_height(int w, int h, double strength,
                             const std::function<double(double u, double v)>& height);

kaz_writer::FileTexture embedded(std::string name, const Image& image, int flag = 0);

}  // namespace kaz_content
