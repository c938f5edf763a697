// kaz_model_draw against its floor, raw OpenGL drawing the same bytes with the same program (see
// raw_gl_floor.h), for the static model of the drawing workload (256 submodels of 12 triangles,
// material type 1) and a skinned one (16 submodels of 96 triangles, type 2, 64 bones). Every batch
// ends with glFinish, so llvmpipe's work is in the figures; both pictures are read back and must be
// identical, or the program stops. Run by hand: Google Benchmark times, or
// `scripts/bench-instructions kaz_model_bench` for instructions per batch and the ratio to the floor.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <kaz/model/draw.h>
#include <kaz/model/globals.h>
#include <kaz/model/init.h>
#include <kaz/model/light.h>
#include <kaz/model/model_record.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/files.h>
#include <kaz/runtime/gpu/context.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/gpu/vertex.h>
#include <kaz/runtime/matrices.h>
#include "bench/model/raw_gl_floor.h"
#include "bench/support/instruction_zones.h"

namespace {

// Side of the square picture in pixels: a static cell covers 4 x 4 of them, a skinned one 16 x 16.
constexpr int kPicture = 64;
constexpr int kTexture = 8;

// A model drawn in a square grid of cells, one submodel a cell, each cell a grid of quads.
struct Layout {
    // Squared, this is the number of submodels. Each has quadsX * quadsY * 2 triangles: 3 * 2 * 2
    // = 12 for the static model, 8 * 6 * 2 = 96 for the skinned one.
    int cellsPerSide;
    int quadsX, quadsY;  // two triangles a quad
    int type;
    // Divisor for the bone indices in cell_vertices, so at least 1 even for a model without
    // animation, and at most 256 for an index to fit its byte.
    int bones;
};
constexpr Layout kStatic{16, 3, 2, 1, 1};   // 256 submodels of 12 triangles
constexpr Layout kSkinned{4, 8, 6, 2, 64};  // 16 submodels of 96 triangles

void put(std::vector<std::uint8_t>& out, const void* data, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), b, b + n);
}

// The vertex bytes of one submodel (the 44-byte model layout), its colour telling the cells apart.
std::vector<std::uint8_t> cell_vertices(const Layout& l, int cell) {
    const double size = 2.0 / l.cellsPerSide;
    // The cells tile the square from -1 to 1 row by row. Cell 17 of a 16-wide grid is column 1,
    // row 1, and starts at (-0.875, -0.875).
    const double x0 = -1 + size * (cell % l.cellsPerSide), y0 = -1 + size * (cell / l.cellsPerSide);
    // Red falls with cell % 16 and green rises with cell / 16, so 256 cells get 256 colours. Cell
    // 255 gets 135 and 248; from cell 256 on, green would no longer fit its byte.
    const std::uint8_t colour[4] = {static_cast<std::uint8_t>(255 - cell % 16 * 8),
                                    static_cast<std::uint8_t>(128 + cell / 16 * 8), 200, 255};
    std::vector<std::uint8_t> bytes;
    int triangle = 0;
    for (int qy = 0; qy < l.quadsY; ++qy) {
        for (int qx = 0; qx < l.quadsX; ++qx) {
            // Two triangles that share the diagonal from (0, 0) to (1, 1).
            const int corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 6; ++k) {
                // Steps at corners 0 and 3, so all three corners of a triangle name the same
                // bones. The first triangle is number 1; with 64 bones, number 63 uses bones 63
                // and 0.
                if (k % 3 == 0) ++triangle;
                const double u = double(qx + corners[k][0]) / l.quadsX,
                             v = double(qy + corners[k][1]) / l.quadsY;
                const float position[3] = {float(x0 + size * u), float(y0 + size * v), 0.5f};
                const float normal[3] = {0, 0, -1};
                const float uv[2] = {float(u), float(v)};
                const std::uint8_t bones[4] = {static_cast<std::uint8_t>(triangle % l.bones),
                                               static_cast<std::uint8_t>((triangle + 1) % l.bones), 0, 0};
                // Adds up to 255, the full weight in bytes; the two unused bones weigh nothing.
                const std::uint8_t weights[4] = {128, 127, 0, 0};
                // The order and sizes must match KAZ_format, which later reads these bytes: 12 +
                // 12 + 8 + 4 + 4 + 4 = 44.
                put(bytes, position, 12);
                put(bytes, normal, 12);
                put(bytes, uv, 8);
                put(bytes, colour, 4);
                put(bytes, bones, 4);
                put(bytes, weights, 4);
            }
        }
    }
    return bytes;
}

// A small picture with a different colour in every texel, so a wrong texture or coordinate shows.
std::vector<std::uint8_t> texture_pixels() {
    // Red grows along x and green along y, up to 60 + 24 * 7 = 228, which still fits a byte.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kTexture; ++y) {
        for (int x = 0; x < kTexture; ++x)
            rgba.insert(rgba.end(),
                        {std::uint8_t(60 + 24 * x), std::uint8_t(60 + 24 * y), std::uint8_t(90), 255});
    }
    return rgba;
}

// Fields not set here keep MaterialRow's defaults. The floor reads its values from the same row,
// so a change here reaches both roads.
MaterialRow material(int type) {
    MaterialRow row;
    row.type = type;
    row.reflectivity = 0.5;
    row.damping = 16;
    row.rimPower = 2;
    row.rimFactor = 0.3;
    row.normalMapFactor = 0.5;
    return row;
}

// Eight numbers a bone, then a zero and the model's index: 64 bones make 514 numbers. Only the
// fifth number differs between bones, from 0 to 0.126, so each bone moves the vertices a little
// differently.
std::vector<double> sample_of(int bones, int model) {
    std::vector<double> sample;
    for (int b = 0; b < bones; ++b) sample.insert(sample.end(), {0, 0, 0, 1, 0.002 * b, 0, 0, 0});
    sample.insert(sample.end(), {0, static_cast<double>(model)});
    return sample;
}

// kaz_init makes its output folder under the working directory: a folder of the bench's own keeps
// it out of wherever the bench is run from.
struct ScratchFolder {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "kaz_model_bench";

    ScratchFolder() {
        std::filesystem::create_directories(root);
        rt::set_working_directory(root.string() + "/");
        rt::set_save_directory(root.string() + "/");
    }
    ~ScratchFolder() {
        // Takes the error of a failed removal, which would otherwise be thrown out of a destructor
        // and end the program.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

// One model drawn both ways.
struct DrawPair {
    int model = -1;
    std::vector<double> sample;  // empty for a static draw
    // Owned here, so a pair can be moved but not copied.
    std::unique_ptr<kaz::bench::RawGlFloor> floor;

    void toolkit_batch() const {
        // set_floor_values makes the same test for the floor's "animate", so both roads agree on
        // whether the model is skinned.
        if (sample.empty()) {
            kaz_model_draw(model);
        } else {
            kaz_model_draw(model, sample);
        }
        glFinish();
    }
};

// The values kaz_model_draw sends for the layout's material type, set on the floor once.
void set_floor_values(kaz::bench::RawGlFloor& floor, const Layout& l, const MaterialRow& row,
                      const std::vector<double>& sample, int texture) {
    // Read once, when the pair is made. Changing the matrices, lights, ambient colour or material
    // afterwards would reach kaz_model_draw but not the floor, and the pictures would part.
    const rt::Matrix world = rt::matrix_get(rt::matrix_world), view = rt::matrix_get(rt::matrix_view),
                     projection = rt::matrix_get(rt::matrix_projection);
    const rt::Matrix worldView = rt::matrix_multiply(world, view);
    const rt::Matrix worldViewProjection = rt::matrix_multiply(worldView, projection);
    std::vector<double> matrices;
    // The order is the layout of gm_Matrices: view, projection, world, then the two products.
    for (const rt::Matrix* m : {&view, &projection, &world, &worldView, &worldViewProjection})
        for (const float f : rt::matrix_as_floats(*m)) matrices.push_back(f);
    floor.set_floats("gm_Matrices", matrices);
    floor.set_int("animate", sample.empty() ? 0 : 1);
    if (!sample.empty()) floor.set_floats("boneDQ", sample);
    floor.set_floats("lightArray", KAZ_lights);
    // Eight numbers describe one light.
    floor.set_int("lightNum", static_cast<int>(KAZ_lights.size() / 8));
    floor.set_floats("ambientColor", KAZ_ambientColor);
    for (const auto& [name, value] : {std::pair{"reflectivity", row.reflectivity},
                                      {"damping", row.damping},
                                      {"celSteps", row.celSteps},
                                      {"rimPower", row.rimPower},
                                      {"rimFactor", row.rimFactor}}) {
        floor.set_floats(name, std::vector<double>{value});
    }
    const TextureEntry& base = *kaz__texture_entry(texture);
    floor.set_floats("texScale", std::vector<double>{base.uOffset, base.vOffset, base.uScale, base.vScale});
    // The size is taken as kTexture and not asked of the sprite, so the texture given to make_pair
    // must be 8 x 8.
    floor.set_texture("gm_BaseTexture", kTexture, kTexture, rt::sprite_get_rgba(base.sprite));
    if (l.type == 2) {
        for (const auto& [name, value] : {std::pair{"normalMapFactor", row.normalMapFactor},
                                          {"heightMapScale", row.heightMapScale},
                                          {"minSamples", row.minSamples},
                                          {"maxSamples", row.maxSamples}}) {
            floor.set_floats(name, std::vector<double>{value});
        }
        // Entry 7 is the same normal map that make_pair writes into nomInd; the two must change
        // together.
        const rt::Sprite normalMap = kaz__texture_entry(7)->sprite;
        floor.set_texture("normalMapSampler", rt::sprite_get_width(normalMap),
                          rt::sprite_get_height(normalMap), rt::sprite_get_rgba(normalMap));
    }
}

// Fills a model record by hand, with no file loaded, and gives the floor the same meshes in the
// same order. It needs an open GL context, and the lights and texture already in place, because
// set_floor_values copies them at the end. The program must be the one kaz_model_draw uses for the
// layout's type.
DrawPair make_pair(const Layout& l, const char* program, bool skinned, int texture) {
    DrawPair pair;
    pair.model = kaz__model_register();
    pair.floor = std::make_unique<kaz::bench::RawGlFloor>(program, kPicture, kPicture);
    ModelRecord& m = *kaz_model_get(pair.model);
    m.loaded = true;
    m.material = {material(l.type)};
    for (int cell = 0; cell < l.cellsPerSide * l.cellsPerSide; ++cell) {
        const std::vector<std::uint8_t> bytes = cell_vertices(l, cell);
        const rt::Buffer buffer = rt::buffer_create_from_bytes(bytes, rt::buffer_fixed);
        // The lists filled in this loop run in parallel: entry i of each describes submodel i, so
        // every pass must add one to all of them.
        m.vBuff.push_back(rt::vertex_create_buffer_from_buffer(buffer, KAZ_format));
        rt::buffer_delete(buffer);
        rt::vertex_freeze(m.vBuff.back());
        m.Visible.push_back(1);
        m.matInd.push_back(0);
        m.texInd.push_back(texture);
        m.nomInd.push_back(7);
        pair.floor->add_mesh(bytes);
    }
    // Must come before set_floor_values, which sends the sample to the floor and takes an empty
    // one to mean a static model.
    if (skinned) pair.sample = sample_of(l.bones, pair.model);
    set_floor_values(*pair.floor, l, m.material[0], pair.sample, texture);
    return pair;
}

// Both roads draw the same picture, or the figures compare nothing.
void expect_same_picture(const DrawPair& pair, const char* what) {
    // Starts from black, so that any pixel with a red, green or blue above 0 counts as drawn.
    rt::gpu_begin_frame(0);
    pair.toolkit_batch();
    // Copied out before the raw draw starts, so the two pictures cannot mix.
    const std::vector<std::uint8_t> toolkit = rt::gpu_read_frame_rgba();
    std::vector<std::uint8_t> raw;
    {
        const kaz::bench::GlBindingsKept kept;
        pair.floor->draw();
        raw = pair.floor->pixels();
    }
    const std::size_t pixels = toolkit.size() / 4;
    std::size_t differing = 0, drawn = 0;
    for (std::size_t p = 0; p < toolkit.size(); p += 4) {
        // Compares all four bytes, alpha included, with no tolerance.
        differing += !std::equal(&toolkit[p], &toolkit[p] + 4, &raw[p]);
        drawn += toolkit[p] != 0 || toolkit[p + 1] != 0 || toolkit[p + 2] != 0;
    }
    // Two blank pictures would also be identical, so at least a quarter of the pixels must be
    // drawn: 1024 of the 4096.
    if (differing != 0 || drawn < pixels / 4) {
        std::fprintf(stderr, "%s: %zu pixels differ between kaz_model_draw and raw GL, %zu of %zu drawn\n",
                     what, differing, drawn, toolkit.size() / 4);
        std::exit(1);
    }
}

struct Scene {
    // Declared first, so the folder is set before the constructor body calls kaz_init, and is
    // removed only after both pairs are destroyed.
    ScratchFolder folder;
    DrawPair staticPair, skinnedPair;

    Scene() {
        // The order matters from here on: the context comes before kaz_init and the floors' GL
        // objects, and the lights and the texture before the pairs that copy them.
        rt::gpu_open_headless(kPicture, kPicture);
        kaz_init();
        kaz_light_clear();
        for (int i = 0; i < 4; ++i) {
            // The same directional light is added four times, while the point lights stand at x =
            // 0, 0.2, 0.4 and 0.6: eight lights in all.
            kaz_light_add_direction(std::vector<double>{0, 0.6, 0.8}, std::vector<double>{0.2, 0.2, 0.2}, 1);
            kaz_light_add_point(std::vector<double>{0.2 * i, 0, 0}, 3, std::vector<double>{0.2, 0.1, 0.2}, 1);
        }
        const std::vector<std::uint8_t> pixels = texture_pixels();
        const int texture =
            kaz_texture_add(rt::sprite_create_from_rgba(kTexture, kTexture, pixels), "Cells", 0);
        staticPair = make_pair(kStatic, "sh_kaz_vertex_shading", false, texture);
        skinnedPair = make_pair(kSkinned, "sh_kaz_fragment_shading", true, texture);
        // The first draws also build llvmpipe's shader variants, which no batch should count.
        expect_same_picture(staticPair, "static model");
        expect_same_picture(skinnedPair, "skinned model");
    }
};

Scene& scene() {
    // Built on the first call and shared by every benchmark and zone. Callers fetch it before
    // their loop, so neither the setup nor the picture check is timed.
    static Scene s;
    return s;
}

void BM_StaticModel_Toolkit(benchmark::State& state) {
    const Scene& s = scene();
    for (auto _ : state) s.staticPair.toolkit_batch();
    // An item is a submodel, 256 a batch, and the floor counts the same way, so the two rates
    // compare directly.
    state.SetItemsProcessed(state.iterations() * kStatic.cellsPerSide * kStatic.cellsPerSide);
}
BENCHMARK(BM_StaticModel_Toolkit);

void BM_StaticModel_Floor(benchmark::State& state) {
    const Scene& s = scene();
    // One object held across the whole loop, so making and destroying it is not timed with each
    // draw.
    const kaz::bench::GlBindingsKept kept;
    for (auto _ : state) s.staticPair.floor->draw();
    state.SetItemsProcessed(state.iterations() * kStatic.cellsPerSide * kStatic.cellsPerSide);
}
BENCHMARK(BM_StaticModel_Floor);

void BM_SkinnedModel_Toolkit(benchmark::State& state) {
    const Scene& s = scene();
    for (auto _ : state) s.skinnedPair.toolkit_batch();
    // 16 submodels a batch.
    state.SetItemsProcessed(state.iterations() * kSkinned.cellsPerSide * kSkinned.cellsPerSide);
}
BENCHMARK(BM_SkinnedModel_Toolkit);

void BM_SkinnedModel_Floor(benchmark::State& state) {
    const Scene& s = scene();
    const kaz::bench::GlBindingsKept kept;
    for (auto _ : state) s.skinnedPair.floor->draw();
    state.SetItemsProcessed(state.iterations() * kSkinned.cellsPerSide * kSkinned.cellsPerSide);
}
BENCHMARK(BM_SkinnedModel_Floor);

// One operation is one batch: the whole model drawn, then glFinish.
void instruction_zones() {
    const Scene& s = scene();
    constexpr long kBatches = 10;
    {
        // Its block ends before the kaz_model_draw zone begins, so the toolkit is counted without
        // it.
        const kaz::bench::GlBindingsKept kept;
        kaz::bench::count_instructions("draw static 256x12 type 1: floor", kBatches,
                                       [&](long) { s.staticPair.floor->draw(); });
    }
    kaz::bench::count_instructions("draw static 256x12 type 1: kaz_model_draw", kBatches,
                                   [&](long) { s.staticPair.toolkit_batch(); });
    {
        const kaz::bench::GlBindingsKept kept;
        kaz::bench::count_instructions("draw skinned 16x96 type 2: floor", kBatches,
                                       [&](long) { s.skinnedPair.floor->draw(); });
    }
    kaz::bench::count_instructions("draw skinned 16x96 type 2: kaz_model_draw", kBatches,
                                   [&](long) { s.skinnedPair.toolkit_batch(); });
}

}  // namespace

KAZ_BENCHMARK_MAIN(instruction_zones)
