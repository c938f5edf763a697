/*
 * Computes RGBA images from formulas. paint_image() evaluates a colour function at each pixel, and
 * the named generators supply that function, blending colours with mix() and often tile_noise(),
 * which smooths the hashed values of lattice(). normal_map_from_height() samples its whole field
 * first, because each normal needs neighbouring heights. embedded() then copies a finished image
 * into the record for the model file.
 */
#include "tools/kaz_content/textures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kaz_content {

namespace {

constexpr double kPi = std::numbers::pi;

// Hashes the seed and the lattice point with unsigned arithmetic, whose overflow wraps by
// definition. The low 16 bits divided by 65535 give a value from 0 to 1, both included.
double lattice(unsigned seed, int x, int y) {
    unsigned h =
        seed * 0x9E3779B9u ^ static_cast<unsigned>(x) * 0x85EBCA6Bu ^ static_cast<unsigned>(y) * 0xC2B2AE35u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return (h & 0xFFFF) / 65535.0;
}

double smooth(double t) {
    return t * t * (3 - 2 * t);
}

// Rounds half away from zero, so 0.5 gives 127.5 and is stored as 128.
std::uint8_t byte_of(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255), 0L, 255L));
}

}  // namespace

void Image::set(int x, int y, Rgba c) {
    // There is no bounds check: x and y must lie inside the image. In an image 4 wide, pixel (1,
    // 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    for (int k = 0; k < 4; ++k) pixels[i + k] = c[k];
}

Rgba Image::get(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

double tile_noise(unsigned seed, double u, double v, int cells, int octaves) {
    double sum = 0, weight = 0, amplitude = 1;
    for (int o = 0; o < octaves; ++o) {
        // Each octave doubles the cells and halves the amplitude: 4 cells and 3 octaves give 4, 8
        // and 16 cells weighted 1, 0.5 and 0.25. cells must be at least 1 for the remainders
        // below.
        const int n = cells << o;
        const double x = (u - std::floor(u)) * n, y = (v - std::floor(v)) * n;
        const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
        const double fx = smooth(x - x0), fy = smooth(y - y0);
        // Wrapping the indices makes the right edge reuse the left edge's values: with n = 8,
        // point 8 reads point 0. This is what makes the noise tile.
        auto at = [&](int i, int j) { return lattice(seed + o * 101, ((i % n) + n) % n, ((j % n) + n) % n); };
        const double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
        const double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
        sum += (a + (b - a) * fy) * amplitude;
        weight += amplitude;
        amplitude *= 0.5;
    }
    // Dividing by the summed amplitudes brings the result back to 0 to 1. At least one octave is
    // needed, or this is 0 / 0.
    return sum / weight;
}

Rgba mix(Rgba a, Rgba b, double t) {
    // Callers may pass a t outside the range, as leaves_image() does when a speck is added to high
    // noise.
    t = std::clamp(t, 0.0, 1.0);
    Rgba out;
    for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>(std::lround(a[k] + (b[k] - a[k]) * t));
    return out;
}

Image paint_image(int w, int h, const std::function<Rgba(double, double)>& f) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set(x, y, f((x + 0.5) / w, (y + 0.5) / h));
    return img;
}

Image checker_image(int w, int h, int cells, Rgba a, Rgba b) {
    return paint_image(w, h, [&](double u, double v) {
        // With 4 cells, (0.3, 0.6) falls in column 1, row 2; the sum 3 is odd, giving b. An even
        // count is needed for the pattern to continue across repeats.
        return ((static_cast<int>(u * cells) + static_cast<int>(v * cells)) % 2) ? b : a;
    });
}

Image noise_image(int w, int h, unsigned seed, int cells, Rgba dark, Rgba light) {
    return paint_image(
        w, h, [&](double u, double v) { return mix(dark, light, tile_noise(seed, u, v, cells, 4)); });
}

Image bark_image(int w, int h) {
    return paint_image(w, h, [](double u, double v) {
        // Scaling v by a quarter stretches the noise fourfold along v, giving long fibres. The
        // grain then shifts the 12 stripes sideways by up to 3 periods.
        const double grain = tile_noise(11, u * 1, v * 0.25, 8, 3);
        const double stripes = 0.5 + 0.5 * std::sin((u * 12 + grain * 3) * 2 * kPi);
        return mix(Rgba{62, 40, 24, 255}, Rgba{128, 90, 58, 255}, 0.3 + 0.5 * stripes * grain + 0.2 * grain);
    });
}

Image leaves_image(int w, int h) {
    return paint_image(w, h, [](double u, double v) {
        const double n = tile_noise(23, u, v, 6, 4);
        const double speck = tile_noise(29, u, v, 24, 1) > 0.8 ? 0.25 : 0;
        return mix(Rgba{38, 92, 30, 255}, Rgba{120, 186, 64, 255}, n + speck);
    });
}

Image grass_image(int w, int h) {
    return paint_image(w, h, [](double u, double v) {
        const double n = tile_noise(31, u, v, 4, 5);
        return mix(Rgba{60, 110, 40, 255}, Rgba{130, 170, 70, 255}, n);
    });
}

Image tiles_image(int w, int h, int tiles, Rgba grout, Rgba a, Rgba b, unsigned seed) {
    return paint_image(w, h, [&](double u, double v) {
        const double x = u * tiles, y = v * tiles;
        const double fx = x - std::floor(x), fy = y - std::floor(y);
        // Only the low edges of a tile are grout; the next tile's edge, or the next repeat of the
        // texture, closes the other two sides.
        if (fx < 0.04 || fy < 0.04) return grout;
        // Hashing the whole tile numbers gives one shade per tile, and the finer noise varies it
        // within the tile.
        const double shade = lattice(seed, static_cast<int>(x), static_cast<int>(y));
        const double n = tile_noise(seed + 7, u, v, 16, 2);
        return mix(a, b, 0.6 * shade + 0.4 * n);
    });
}

Image stone_image(int w, int h, unsigned seed) {
    return noise_image(w, h, seed, 8, Rgba{96, 92, 88, 255}, Rgba{176, 170, 160, 255});
}

Image skin_image(int w, int h, Rgba base) {
    return paint_image(w, h, [&](double u, double v) {
        const double n = tile_noise(41, u, v, 8, 3);
        return mix(mix(base, Rgba{0, 0, 0, 255}, 0.25), base, 0.6 + 0.4 * n);
    });
}

Image spheremap_image(int w, int h) {
    return paint_image(w, h, [](double u, double v) {
        double x = u * 2 - 1, y = v * 2 - 1;
        // Outside the disc the rim's colours go on outwards: the reflection reads texels just past
        // the rim at the sphere's silhouette, and filtering blends in their neighbours.
        if (const double r = std::sqrt(x * x + y * y); r > 1) x /= r, y /= r;
        // y grows downwards. Both colours are computed for each pixel, and mix() clamps the one
        // whose half this is not.
        const Rgba sky = mix(Rgba{250, 250, 255, 255}, Rgba{70, 130, 220, 255}, 1 + y);
        const Rgba ground = mix(Rgba{120, 96, 64, 255}, Rgba{40, 32, 24, 255}, y);
        Rgba c = y < 0 ? sky : ground;
        const double sun = std::exp(-((x + 0.35) * (x + 0.35) + (y + 0.45) * (y + 0.45)) * 40);
        return mix(c, Rgba{255, 250, 210, 255}, sun);
    });
}

Image panorama_image(int w, int h) {
    return paint_image(w, h, [](double u, double v) {
        const double elevation = 0.5 - v;  // the reflection reads up (+z) at v = 0, the top row
        if (elevation < 0) {
            const bool check = (static_cast<int>(u * 32) + static_cast<int>(v * 16)) % 2;
            return mix(check ? Rgba{90, 80, 60, 255} : Rgba{150, 140, 110, 255}, Rgba{60, 60, 70, 255},
                       -elevation * 2);
        }
        Rgba c = mix(Rgba{230, 240, 255, 255}, Rgba{40, 90, 200, 255}, elevation * 2);
        const double cloud = tile_noise(53, u, v, 8, 4);
        // Only noise above 0.55 shows as cloud: 0.75 blends halfway to white.
        c = mix(c, Rgba{255, 255, 255, 255}, std::max(0.0, cloud - 0.55) * 2.5);
        const double du = std::min(std::abs(u - 0.15), 1 - std::abs(u - 0.15)), dv = v - 0.7;
        return mix(c, Rgba{255, 245, 200, 255}, std::exp(-(du * du * 4 + dv * dv) * 600));
    });
}

Image normal_map_from_height(int w, int h, double strength,
                             const std::function<double(double, double)>& height) {
    std::vector<double> field(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            field[static_cast<std::size_t>(y) * w + x] = height((x + 0.5) / w, (y + 0.5) / h);
    // Neighbours past an edge come from the opposite edge, so a height function that does not tile
    // leaves a false slope at the seam.
    auto at = [&](int x, int y) { return field[static_cast<std::size_t>((y + h) % h) * w + (x + w) % w]; };
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Tangent x runs along +u, bitangent along +v (down the image).
            const double dx = (at(x + 1, y) - at(x - 1, y)) * 0.5 * strength;
            const double dy = (at(x, y + 1) - at(x, y - 1)) * 0.5 * strength;
            // Neighbours of 0.4 and 0.6 with strength 2 give dx = 0.2 and a normal of about
            // (-0.196, 0, 0.981), leaning away from the rise. The slope is per pixel, so a larger
            // image of the same heights needs more strength.
            const Vec3 n = normalized({-dx, -dy, 1});
            // A level pixel stores 128, 128, 0. Alpha runs from 64 at height 0 to 255 at height 1.
            img.set(x, y,
                    {byte_of((1 - n.x) / 2), byte_of((1 - n.y) / 2), byte_of((1 - n.z) / 2),
                     byte_of(0.25 + 0.75 * std::clamp(at(x, y), 0.0, 1.0))});
        }
    }
    return img;
}

kaz_writer::FileTexture embedded(std::string name, const Image& image, int flag) {
    kaz_writer::FileTexture t;
    t.name = std::move(name);
    t.width = image.width;
    t.height = image.height;
    t.flag = flag;
    t.pixels = image.pixels;
    return t;
}

}  // namespace kaz_content
