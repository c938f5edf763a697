// Compiling loaded models and loading the compiled files back: every section survives, textures land
// on the page where their rectangles say, and submodels of one material and texture are merged.
#include <map>

#include <kaz/compiler/compile.h>
#include <kaz/model/path.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/gpu/draw.h>
#include <kaz/runtime/gpu/png.h>
#include <kaz/runtime/gpu/state.h>
#include <kaz/runtime/gpu/vertex.h>
#include "tests/compiler/compiler_fixture.h"

namespace kaz_test {
namespace {

// Reads a vertex buffer back through a temporary byte buffer, which has to be deleted here because
// no one else holds it.
Bytes vertex_data(rt::VertexBuffer vbuff) {
    const rt::Buffer b = rt::buffer_create_from_vertex_buffer(vbuff, rt::buffer_fixed, 1);
    const auto span = rt::buffer_bytes(b);
    // Copied out before the delete, as the span only refers to the buffer's bytes.
    Bytes out(span.begin(), span.end());
    rt::buffer_delete(b);
    return out;
}

// Leaves the buffer alive, since it belongs to the caller, often a model record.
Bytes buffer_data(rt::Buffer b) {
    const auto span = rt::buffer_bytes(b);
    return Bytes(span.begin(), span.end());
}

// A second model sharing "Skin" with the full model: submodels 0 and 2 share material and texture.
ModelFile shared_skin_model() {
    ModelFile m;
    m.textures = {solid_texture("Skin", 4, 2, {200, 100, 50, 255}),
                  solid_texture("Wood", 8, 8, {0, 255, 0, 255})};
    m.materials = {FileMaterial{.name = "Plain", .type = 0}, FileMaterial{.name = "Shiny", .type = 1}};
    // The two that merge stand on either side of a hidden one, so a merge has to reach past it,
    // and a visibility flag that did not move with its submodel would show.
    m.submodels = {
        FileSubmodel{
            .vertices = triangle_bytes(1), .material = "Plain", .texture = "Skin", .normalMap = "NomDefault"},
        FileSubmodel{.vertices = triangle_bytes(2),
                     .material = "Shiny",
                     .texture = "Wood",
                     .normalMap = "NomDefault",
                     .visible = 0},
        FileSubmodel{
            .vertices = triangle_bytes(3), .material = "Plain", .texture = "Skin", .normalMap = "NomDefault"},
    };
    return m;
}

// A texture's place on its page, as fractions of the page's side. Ids differ between a compiled
// model and its reloaded file, so the tests compare these instead.
struct Rect {
    double u, v, w, h;
    friend bool operator==(const Rect&, const Rect&) = default;
};
Rect rect_of(int id) {
    const TextureEntry* e = kaz__texture_entry(id);
    // An id without an entry gives -1s, which are no place on a page.
    return e ? Rect{e->uOffset, e->vOffset, e->uScale, e->vScale} : Rect{-1, -1, -1, -1};
}

// Loads two models that share a texture and notes their vertex bytes and texture colours while the
// textures are still loose. The tests then compile them and compare against these notes, because
// the compile replaces both the vertex buffers and the texture entries.
class CompileRoundTripTest : public CompilerTest {
  protected:
    void SetUp() override {
        CompilerTest::SetUp();
        a = load(full_model_file(), "A.kaz");
        b = load(shared_skin_model(), "B.kaz");
        // Taken before the compile: a merge replaces buffers, and nothing would be left to compare
        // with.
        for (const rt::VertexBuffer v : record(a).vBuff) aVertices.push_back(vertex_data(v));
        for (const rt::VertexBuffer v : record(b).vBuff) bVertices.push_back(vertex_data(v));
        // The colour of every loose texture, by name, to find it again on the page.
        for (const TextureEntry& e : KAZ_textureList) colours[e.name] = rt::sprite_get_pixel(e.sprite, 0, 0);
    }
    // Adds A before B, so a texture both use gets its entry through A. Pages may grow to 1024 by
    // powers of two, and files are written only when exportModels is 1.
    void compile(double exportModels = 1) {
        kaz_compile_start();
        kaz_compile_add_model(a);
        kaz_compile_add_model(b);
        kaz_compile_end(1024, 0, exportModels);
    }
    // Loads the exported file as a further model with its own id, so the compiled record stays
    // available for comparison.
    int reload(const std::string& name) {
        const int id = kaz_model_load(dirs.save() + name);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // function returns an id.
        EXPECT_NE(kaz_model_get(id), nullptr) << name;
        return id;
    }

    int a = -1, b = -1;
    std::vector<Bytes> aVertices, bVertices;
    std::map<std::string, Rgba> colours;
};

TEST_F(CompileRoundTripTest, TexturesMoveOntoOnePageUnderCompiledNames) {
    compile(0);
    const ModelRecord& A = record(a);
    const ModelRecord& B = record(b);
    EXPECT_EQ(kaz_texture_get_name(A.texInd[0]), "SkinCompiled");
    EXPECT_EQ(kaz_texture_get_name(A.nomInd[0]), "BumpsCompiled");
    EXPECT_EQ(kaz_texture_get_name(A.texInd[1]), "TexDefaultCompiled");
    EXPECT_EQ(kaz_texture_get_name(A.nomInd[1]), "NomDefaultCompiled");
    // Reflection maps are remapped as well: this row shares the entry of submodel 0's texture,
    // while row 5 has no map and keeps -1.
    EXPECT_EQ(kaz_texture_get_name(A.material[4].reflectionMap), "SkinCompiled");
    EXPECT_EQ(A.material[5].reflectionMap, -1);
    EXPECT_EQ(B.texInd[0], A.texInd[0]);  // a texture shared by two models: one entry
    EXPECT_EQ(B.nomInd[0], A.nomInd[1]);
    // Five textures; the largest keys 64 (the defaults) make a page that grows once to 128.
    const TextureEntry* page = kaz__texture_entry(A.texInd[0]);
    ASSERT_NE(page, nullptr);
    // The two defaults alone take 2 * 64 * 64 = 8192 pixels, more than the 4096 of a page of side
    // 64.
    EXPECT_EQ(rt::sprite_get_width(page->sprite), 128);
    // Flag 1 marks an entry that lies on a page already, which a later compile does not queue
    // again.
    EXPECT_EQ(page->flag, 1);
    for (const int id : {A.texInd[0], A.nomInd[0], A.texInd[1], A.nomInd[1], B.texInd[1]}) {
        EXPECT_EQ(kaz__texture_entry(id)->sprite, page->sprite) << kaz_texture_get_name(id);
    }
    EXPECT_EQ(rect_of(A.texInd[1]).w, 0.5);  // 64 of 128
    // Nothing written, the GPU state left for drawing.
    EXPECT_FALSE(rt::file_exists(dirs.save() + "A.kaz"));
    EXPECT_EQ(rt::gpu_get_cullmode(), rt::cull_noculling);
    EXPECT_FALSE(rt::gpu_get_zwriteenable());
    EXPECT_EQ(log.count(rt::LogKind::debug, "Started compiling 5 models"), 1);
}

TEST_F(CompileRoundTripTest, SubmodelsOfOneMaterialAndTextureAreMerged) {
    compile(0);
    const ModelRecord& B = record(b);
    ASSERT_EQ(B.vBuff.size(), 2u);
    // The merged bytes are submodel 0's followed by submodel 2's. The group stands where its first
    // member stood, so submodel 1 remains second.
    Bytes joined = bVertices[0];
    joined.insert(joined.end(), bVertices[2].begin(), bVertices[2].end());
    EXPECT_EQ(vertex_data(B.vBuff[0]), joined);
    EXPECT_EQ(vertex_data(B.vBuff[1]), bVertices[1]);
    // Three flags become two, and the hidden submodel is still the hidden one.
    EXPECT_EQ(B.Visible, (std::vector<double>{1, 0}));
    EXPECT_EQ(kaz__submodel_material(B, 1), 1);
    EXPECT_EQ(kaz_texture_get_name(B.texInd[1]), "WoodCompiled");
    // Nothing was exported. The export is what freezes the buffers, as the test of the compiled
    // file shows.
    EXPECT_FALSE(rt::vertex_is_frozen(B.vBuff[0]));
}

// The new entries are registered submodel by submodel, texture before normal map, so their ids
// follow that order even where one sprite stands under two names.
TEST_F(CompileRoundTripTest, EachSubmodelsTextureIsRemappedBeforeItsNormalMap) {
    ModelRecord& B = record(b);
    // One sprite will stand under two names: "WoodAlias" as submodel 0's normal map and "Wood" as
    // submodel 1's texture.
    const rt::Sprite wood = kaz__texture_entry(B.texInd[1])->sprite;
    B.nomInd[0] = kaz_texture_add(wood, "WoodAlias", 0);  // submodel 0's normal map, before Wood
    kaz_compile_start();
    kaz_compile_add_model(b);
    kaz_compile_end(1024, 0, 0);
    ASSERT_EQ(B.vBuff.size(), 2u);
    EXPECT_EQ(kaz_texture_get_name(B.nomInd[0]), "WoodAliasCompiled");
    EXPECT_EQ(kaz_texture_get_name(B.texInd[1]), "WoodCompiled");
    // If all textures were registered before the normal maps, "Wood" would get the lower id and
    // this would fail.
    EXPECT_LT(B.nomInd[0], B.texInd[1]);
}

// Material row and texture id as one number (row + 100 * id) would make row 700 with texture t and
// row 0 with texture t + 7 one group; they are different materials and textures.
TEST_F(CompileRoundTripTest, SubmodelsMergeOnlyWhenMaterialAndTextureBothMatch) {
    ModelRecord& B = record(b);
    // Flag 1 says these lie on pages already, so the compile keeps their ids and they can be
    // checked directly below.
    const int pageA = kaz_texture_add(solid_sprite(4, 4, {1, 2, 3, 255}), "PageA", 1);
    const int pageB = kaz_texture_add(solid_sprite(4, 4, {4, 5, 6, 255}), "PageB", 1);
    // The case needs ids exactly 7 apart: 700 + 100 * t equals 0 + 100 * (t + 7). With another
    // distance the two numbers would differ anyway and the test would show nothing.
    ASSERT_EQ(pageB, pageA + 7);
    // Makes row 700 exist, as a copy of row 0, so that index 700 names a real material.
    B.material.resize(701, B.material[0]);
    B.matInd = {700, 0, 0};
    B.texInd[0] = pageA;
    B.texInd[1] = pageB;
    kaz_compile_start();
    kaz_compile_add_model(b);
    kaz_compile_end(1024, 0, 0);
    // The pairs are (700, PageA), (0, PageB) and (0, Skin), all different, so nothing merges.
    ASSERT_EQ(B.vBuff.size(), 3u);
    EXPECT_EQ(B.texInd[0], pageA);
    EXPECT_EQ(B.texInd[1], pageB);
    EXPECT_EQ(kaz__submodel_material(B, 0), 700);
    EXPECT_EQ(kaz__submodel_material(B, 1), 0);
    EXPECT_EQ(vertex_data(B.vBuff[1]), bVertices[1]);
}

// Merging goes by the material index a submodel stores, not by the row it names: indices that name
// no row stay apart and are kept as they are. A submodel past the end of matInd has no index.
TEST_F(CompileRoundTripTest, SubmodelsMergeByTheirStoredMaterialIndex) {
    struct Case {
        std::vector<int> matInd;
        std::vector<int> mergedMatInd;
        std::vector<std::vector<std::size_t>> groups;  // the old submodels of each new one, in order
    };
    // One material row is left, so 3 and 5 name no row. In the first case all indices differ and
    // nothing merges; in the second the two 3s do. In the third, submodels 1 and 2 lie past the
    // end of matInd, merge with each other and get -1, but stay apart from index 0.
    const Case cases[] = {
        {{0, 3, 5}, {0, 3, 5}, {{0}, {1}, {2}}},
        {{3, 0, 3}, {3, 0}, {{0, 2}, {1}}},
        {{0}, {0, -1}, {{0}, {1, 2}}},
    };
    for (const Case& c : cases) {
        // Each case sets the toolkit up and loads the model again, because the compile before it
        // has changed the record.
        kaz_init();
        const int id = load(shared_skin_model(), "B.kaz");
        ModelRecord& B = record(id);
        std::vector<Bytes> before;
        for (const rt::VertexBuffer v : B.vBuff) before.push_back(vertex_data(v));
        B.material.resize(1);
        B.matInd = c.matInd;
        // One texture for all three, so the material index alone decides the groups.
        B.texInd = {B.texInd[0], B.texInd[0], B.texInd[0]};
        kaz_compile_start();
        kaz_compile_add_model(id);
        kaz_compile_end(1024, 0, 0);
        const std::string label = ::testing::PrintToString(c.matInd);
        ASSERT_EQ(B.vBuff.size(), c.groups.size()) << label;
        // Compares one index for each new submodel and ignores what matInd may hold after them.
        EXPECT_EQ(std::vector<int>(B.matInd.begin(), B.matInd.begin() + long(c.groups.size())),
                  c.mergedMatInd)
            << label;
        for (std::size_t g = 0; g < c.groups.size(); ++g) {
            Bytes joined;
            // Joined in the order of the old submodels, which is the order the merge has to keep.
            for (std::size_t i : c.groups[g]) joined.insert(joined.end(), before[i].begin(), before[i].end());
            EXPECT_EQ(vertex_data(B.vBuff[g]), joined) << label << " group " << g;
        }
    }
}

TEST_F(CompileRoundTripTest, TheCompiledFileLoadsBackWithEverySection) {
    // The lambda compiles first and then returns the record by value. It is the compiled state
    // that the file must reproduce, with the remapped textures, and not the model as first loaded.
    const ModelRecord before = [&] {
        compile(1);
        return record(a);  // a copy of the compiled record, before anything else loads
    }();
    // The clipboard holds the path of the model exported last, and B was added after A.
    EXPECT_EQ(rt::clipboard_get_text(), dirs.save() + "B.kaz");
    for (const rt::VertexBuffer v : record(a).vBuff) EXPECT_TRUE(rt::vertex_is_frozen(v));

    const ModelRecord& C = record(reload("A.kaz"));
    EXPECT_EQ(C.compiledFlag, 1);
    EXPECT_EQ(C.name, "A.kaz");

    ASSERT_EQ(C.material.size(), before.material.size());
    for (std::size_t j = 0; j < C.material.size(); ++j) {
        const MaterialRow &x = C.material[j], &y = before.material[j];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.type, y.type);
        // The first element spells out std::pair so that the list's type can be deduced; the
        // others follow it. These values must come back exactly.
        for (const auto& [got, want] : {std::pair{x.reflectivity, y.reflectivity},
                                        {x.damping, y.damping},
                                        {x.celSteps, y.celSteps},
                                        {x.rimPower, y.rimPower},
                                        {x.rimFactor, y.rimFactor},
                                        {x.normalMapFactor, y.normalMapFactor},
                                        {x.minSamples, y.minSamples},
                                        {x.maxSamples, y.maxSamples},
                                        {x.heightMapScale, y.heightMapScale},
                                        {x.outlineThickness, y.outlineThickness},
                                        {x.reflectionFactor, y.reflectionFactor}}) {
            EXPECT_EQ(got, want) << x.name;
        }
        EXPECT_EQ(x.outlineColour, y.outlineColour) << x.name;
        // Whether a map exists is compared first, since the ids themselves differ after a reload.
        // The rectangles are then compared where there is one.
        EXPECT_EQ(x.reflectionMap == -1, y.reflectionMap == -1) << x.name;
        if (x.reflectionMap != -1) {
            EXPECT_EQ(rect_of(x.reflectionMap), rect_of(y.reflectionMap));
        }
    }

    ASSERT_EQ(C.vBuff.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // A's submodels were not merged, so the bytes noted before the compile still match one to
        // one.
        EXPECT_EQ(vertex_data(C.vBuff[i]), aVertices[i]);
        EXPECT_EQ(C.Visible[i], before.Visible[i]);
        EXPECT_EQ(kaz__submodel_material(C, int(i)), kaz__submodel_material(before, int(i)));
        EXPECT_EQ(rect_of(C.texInd[i]), rect_of(before.texInd[i]));
        EXPECT_EQ(rect_of(C.nomInd[i]), rect_of(before.nomInd[i]));
        // The rectangle alone would not show that the page's picture was loaded.
        EXPECT_TRUE(rt::sprite_exists(kaz__texture_entry(C.texInd[i])->sprite));
    }

    EXPECT_EQ(C.nodeTypeNames, before.nodeTypeNames);
    EXPECT_EQ(C.nodeTypeNumbers, before.nodeTypeNumbers);
    ASSERT_EQ(C.nodeList.size(), before.nodeList.size());
    for (std::size_t n = 0; n < C.nodeList.size(); ++n) {
        const NodeEntry &x = C.nodeList[n], &y = before.nodeList[n];
        EXPECT_EQ(x.type, y.type);
        ASSERT_EQ(x.matrix.size(), y.matrix.size());
        // Matrices may differ by 1e-6; the node's type and light must match exactly.
        for (std::size_t k = 0; k < x.matrix.size(); ++k) EXPECT_NEAR(x.matrix[k], y.matrix[k], 1e-6);
        EXPECT_EQ(std::vector<double>(x.light.begin(), x.light.end()),
                  std::vector<double>(y.light.begin(), y.light.end()));
        ASSERT_EQ(x.propertyList.size(), y.propertyList.size());
        for (std::size_t p = 0; p < x.propertyList.size(); ++p) {
            // Loading makes new paths with new ids, so a path property is compared by its
            // contents. Other properties are compared as values.
            const auto* px = std::get_if<PathId>(&x.propertyList[p]);
            const auto* py = std::get_if<PathId>(&y.propertyList[p]);
            if (!px || !py) {
                // If just one side is a path, the two hold different alternatives and are unequal,
                // so the mismatch is reported here.
                EXPECT_EQ(x.propertyList[p], y.propertyList[p]);
                continue;
            }
            EXPECT_EQ(kaz_path_get_closed(px->id), kaz_path_get_closed(py->id));
            ASSERT_EQ(kaz_path_get_number(px->id), kaz_path_get_number(py->id));
            for (int q = 0; q < kaz_path_get_number(px->id); ++q) {
                // q stays below the number of points, which was just found equal for both paths,
                // so both points exist.
                const auto mx = *kaz_path_get_point(px->id, q), my = *kaz_path_get_point(py->id, q);
                for (std::size_t k = 0; k < 16; ++k) EXPECT_NEAR(mx[k], my[k], 1e-6);
            }
        }
    }
    EXPECT_EQ(C.lightIndexList, before.lightIndexList);
    EXPECT_EQ(C.amCol, before.amCol);

    // The records hold handles to separate buffers, so the bytes are compared and not the handles.
    EXPECT_EQ(buffer_data(C.colTriBuffer), buffer_data(before.colTriBuffer));
    EXPECT_EQ(buffer_data(C.colRegionBuffer), buffer_data(before.colRegionBuffer));

    ASSERT_EQ(C.bindPose.size(), before.bindPose.size());
    for (std::size_t i = 0; i < C.bindPose.size(); ++i) {
        EXPECT_EQ(C.bindPose[i].dq, before.bindPose[i].dq);
        EXPECT_EQ(C.bindPose[i].parent, before.bindPose[i].parent);
        EXPECT_EQ(C.bindPose[i].extra, before.bindPose[i].extra);
    }
    ASSERT_EQ(C.animationList.size(), before.animationList.size());
    for (std::size_t i = 0; i < C.animationList.size(); ++i) {
        EXPECT_EQ(C.animationList[i].name, before.animationList[i].name);
        EXPECT_EQ(C.animationList[i].grid.time, before.animationList[i].grid.time);
        EXPECT_EQ(C.animationList[i].grid.values, before.animationList[i].grid.values);
    }
    // A load that fails still leaves a record, so this flag is what tells a complete model from a
    // broken one.
    EXPECT_FALSE(C.damaged);
}

// The draw colour the caller left before the compile: the pages hold the textures' own pixels.
class CompilePageImageTest : public CompileRoundTripTest, public ::testing::WithParamInterface<int> {};

TEST_P(CompilePageImageTest, HoldsEachTextureWhereItsRectangleSays) {
    // Set before the compile, while the textures are still to be drawn: a page drawn with this
    // colour would hold tinted pixels.
    rt::draw_set_colour(GetParam());
    compile(1);
    const ModelRecord& A = record(a);
    const ModelRecord& B = record(b);
    rt::Image page;
    ASSERT_TRUE(rt::png_read(pages_folder() + "CompiledTex0.png", page));
    ASSERT_EQ(page.width, 128);
    const std::pair<int, const char*> textures[] = {{A.texInd[0], "Skin"},
                                                    {A.nomInd[0], "Bumps"},
                                                    {A.texInd[1], "TexDefault"},
                                                    {A.nomInd[1], "NomDefault"},
                                                    {B.texInd[1], "Wood"}};
    for (const auto& [id, name] : textures) {
        // Fractions become pixels by multiplying by the side. With u = 0.5 and w = 0.5 the first
        // column is 64 and the last is (0.5 + 0.5) * 128 - 1 = 127.
        const Rect r = rect_of(id);
        // The rectangle's last pixel as well as its first.
        for (const auto& [x, y] :
             {std::pair{r.u * 128, r.v * 128}, {(r.u + r.w) * 128 - 1, (r.v + r.h) * 128 - 1}}) {
            // Four bytes a pixel, row after row: the pixel at x = 64, y = 1 starts at (128 + 64) *
            // 4 = 768.
            const std::size_t at = (std::size_t(y) * 128 + std::size_t(x)) * 4;
            // The noted colour is the loose texture's pixel (0, 0). Finding it at both corners
            // checks the rectangle's size as well as its position.
            EXPECT_EQ((Rgba{page.rgba[at], page.rgba[at + 1], page.rgba[at + 2], page.rgba[at + 3]}),
                      colours[name])
                << name;
        }
    }
}

// Runs the test once for each colour in the list, each time with models loaded afresh by SetUp.
INSTANTIATE_TEST_SUITE_P(LeftByTheCaller, CompilePageImageTest, kCallersDrawColours, draw_colour_name);

// A compiles alone, then B, which shares "Skin" with A, in a compile of its own. B's pages take the
// numbers after A's, so A's page file stays as it was and A loads back with its own pictures; in
// memory, A's entries keep their page sprite and rectangles.
TEST_F(CompileRoundTripTest, ALaterCompileLeavesTheModelsOfEarlierOnesAlone) {
    // Each call is a complete compile with its own start, where the numbering looks for pages
    // already saved.
    auto compile_alone = [](int model) {
        kaz_compile_start();
        kaz_compile_add_model(model);
        kaz_compile_end(1024, 0, 1);
    };
    // A file that cannot be loaded gives no bytes, so the checks for empty results below also tell
    // whether a page was written.
    auto file_bytes = [](const std::string& path) {
        const rt::Buffer b = rt::buffer_load(path);
        Bytes out = b.valid() ? buffer_data(b) : Bytes{};
        rt::buffer_delete(b);
        return out;
    };
    compile_alone(a);
    const ModelRecord& A = record(a);
    // A's textures followed by its normal maps, in the same order as the states noted in before.
    std::vector<int> ids = A.texInd;
    ids.insert(ids.end(), A.nomInd.begin(), A.nomInd.end());
    std::vector<std::pair<rt::Sprite, Rect>> before;
    // Sprite and rectangle are copied out, because a later compile that changed the entries in
    // place would change what the ids show too.
    for (int id : ids) before.emplace_back(kaz__texture_entry(id)->sprite, rect_of(id));
    const Bytes pageA = file_bytes(pages_folder() + "CompiledTex0.png");
    ASSERT_FALSE(pageA.empty());

    compile_alone(b);
    // Equal bytes show that B's compile did not write over A's page; B's own went to number 1.
    EXPECT_EQ(file_bytes(pages_folder() + "CompiledTex0.png"), pageA);
    EXPECT_FALSE(file_bytes(pages_folder() + "CompiledTex1.png").empty());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(kaz__texture_entry(ids[i])->sprite, before[i].first) << kaz_texture_get_name(ids[i]);
        EXPECT_TRUE(rt::sprite_exists(before[i].first)) << kaz_texture_get_name(ids[i]);
        EXPECT_EQ(rect_of(ids[i]), before[i].second) << kaz_texture_get_name(ids[i]);
    }
    EXPECT_EQ(kaz_texture_get_name(record(b).texInd[0]), "SkinCompiled2");  // A's "SkinCompiled" stays A's

    const ModelRecord& C = record(reload("A.kaz"));
    EXPECT_FALSE(C.damaged);
    const TextureEntry& skin = *kaz__texture_entry(C.texInd[0]);
    // One side serves for both axes because pages are square.
    const int side = rt::sprite_get_width(skin.sprite);
    // The corner of the rectangle on the reloaded page must show the colour "Skin" had while
    // loose, not something from B's page.
    EXPECT_EQ(rt::sprite_get_pixel(skin.sprite, int(skin.uOffset * side), int(skin.vOffset * side)),
              colours["Skin"]);
    const ModelRecord& D = record(reload("B.kaz"));
    EXPECT_FALSE(D.damaged);
    // A reloaded entry is named after the model file, its page and a number, and the page here is
    // B's own, CompiledTex1.
    EXPECT_EQ(kaz_texture_get_name(D.texInd[0]), "B.kazCompiledTex1-0");
}

TEST_F(CompileRoundTripTest, ACompiledModelWhosePageIsGoneFailsToLoad) {
    compile(1);
    ASSERT_TRUE(rt::file_delete(pages_folder() + "CompiledTex0.png"));
    // Drops the reports of the compile, so the counts below come from the reload alone.
    log.clear();
    // The failed load still yields an id and a record, which is why reload() passes and the
    // failure shows in the damaged flag.
    const ModelRecord& C = record(reload("A.kaz"));
    EXPECT_TRUE(C.damaged);
    EXPECT_EQ(log.count(rt::LogKind::debug, "Failed to load KAZ model A.kaz: the texture page " +
                                                pages_folder() + "CompiledTex0.png is missing"),
              1);
    EXPECT_EQ(log.count(rt::LogKind::debug, "Successfully loaded KAZ model A.kaz"), 0);
}

TEST_F(CompileRoundTripTest, ACompiledModelIsRefusedByTheNextCompile) {
    compile(1);
    // Loaded from a compiled file, so it counts as compiled from the start, though this compile
    // has not seen it.
    const int c = reload("A.kaz");
    kaz_compile_start();
    kaz_compile_add_model(c);
    EXPECT_EQ(log.count(rt::LogKind::debug,
                        "kaz_compile_add_model: Model " + std::to_string(c) + " has already been compiled."),
              1);
    kaz_compile_end(1024, 0, 1);
    // The refused model was not queued, so the end finds nothing to do and says so once.
    EXPECT_EQ(log.count(rt::LogKind::debug, "No models to compile"), 1);
}

}  // namespace
}  // namespace kaz_test
