// What the compiler makes for itself (page surfaces, the fine pages' scratch surface, the merge's byte
// buffers, the writer's file and submodel buffers, the texture map's surface, buffer and sprite) is
// freed on every way out: after a compile, a pack that ends the program, a model file or page that
// cannot be written. What stays is what the models hold: their merged submodels and the page sprites.
#include <fstream>
#include <ostream>
#include <set>
#include <string>

#include <kaz/compiler/compile.h>
#include <kaz/compiler/export_texturemap.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/gpu/surface.h>
#include <kaz/runtime/gpu/vertex.h>
#include "tests/compiler/compiler_fixture.h"

namespace kaz_test {
namespace {

struct Live {
    int surfaces, buffers, vertexBuffers, sprites;
    static Live now() {
        return {rt::surface_live_count(), rt::buffer_live_count(), rt::vertex_buffer_live_count(),
                rt::sprite_live_count()};
    }
    friend bool operator==(const Live&, const Live&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Live& l) {
        return os << "{surfaces " << l.surfaces << ", buffers " << l.buffers << ", vertex buffers "
                  << l.vertexBuffers << ", sprites " << l.sprites << "}";
    }
};

// Three submodels, of which the first and the last share material and texture (so merge into one).
ModelFile two_skins() {
    ModelFile m;
    m.textures = {solid_texture("Skin", 4, 2, {200, 100, 50, 255}),
                  solid_texture("Wood", 8, 8, {0, 255, 0, 255})};
    m.materials = {FileMaterial{.name = "Plain", .type = 0}};
    for (const char* texture : {"Skin", "Wood", "Skin"}) {
        m.submodels.push_back(FileSubmodel{.vertices = triangle_bytes(1),
                                           .material = "Plain",
                                           .texture = texture,
                                           .normalMap = "NomDefault"});
    }
    return m;
}

// The page sprites the model's textures now lie on.
int pages_of(const ModelRecord& model) {
    std::set<rt::Sprite> pages;
    for (const int id : model.texInd) pages.insert(kaz__texture_entry(id)->sprite);
    for (const int id : model.nomInd) pages.insert(kaz__texture_entry(id)->sprite);
    return static_cast<int>(pages.size());
}

class CompileLeaksTest : public CompilerTest {
  protected:
    // Compiles and exports the model, whose export is refused for the reason given.
    void expect_refused_export_leaves_no_buffer(int model, const std::string& reason) {
        const int buffers = rt::buffer_live_count(), surfaces = rt::surface_live_count();
        kaz_compile_start();
        kaz_compile_add_model(model);
        kaz_compile_end(1024, 0, 1);
        EXPECT_TRUE(log.contains(rt::LogKind::debug, "Failed to export KAZ model Model.kaz: " + reason));
        EXPECT_EQ(rt::buffer_live_count(), buffers);
        EXPECT_EQ(rt::surface_live_count(), surfaces);
    }
};

TEST_F(CompileLeaksTest, ACompileLeavesOnlyTheMergedSubmodelsAndThePages) {
    struct Case {
        const char* what;
        double finePageGrowth, exportModels;
    };
    const Case cases[] = {
        {"power-of-two pages, no export", 0, 0},
        {"fine pages (through the scratch surface), no export", 1, 0},
        {"power-of-two pages, exported", 0, 1},
        {"fine pages, exported", 1, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int model = load(two_skins(), "Model" + std::to_string(n++) + ".kaz");
        const Live before = Live::now();
        kaz_compile_start();
        kaz_compile_add_model(model);
        kaz_compile_end(1024, c.finePageGrowth, c.exportModels);
        ASSERT_EQ(record(model).vBuff.size(), 2u);
        Live expected = before;
        expected.vertexBuffers -= 1;  // three submodels became two
        expected.sprites += pages_of(record(model));
        EXPECT_EQ(Live::now(), expected);
    }
}

TEST_F(CompileLeaksTest, APackThatEndsTheProgramLeavesNothing) {
    const int model = load(two_skins(), "Model.kaz");
    const Live before = Live::now();
    kaz_compile_start();
    kaz_compile_add_model(model);
    EXPECT_THROW(kaz_compile_end(4, 0, 1), rt::FatalError);  // the 8 by 8 texture needs a larger page
    EXPECT_EQ(Live::now(), before);
}

TEST_F(CompileLeaksTest, AModelFileThatCannotBeWrittenLeavesNoBuffer) {
    const int model = load(two_skins(), "Model.kaz");
    ASSERT_TRUE(rt::directory_create(dirs.save() + "Model.kaz"));  // a folder where the file goes
    expect_refused_export_leaves_no_buffer(model, "the file ");
}

TEST_F(CompileLeaksTest, APageThatCannotBeWrittenLeavesNoBuffer) {
    const int model = load(two_skins(), "Model.kaz");
    std::ofstream(pages_folder().substr(0, pages_folder().size() - 1)) << "a file where the folder goes";
    expect_refused_export_leaves_no_buffer(model, "its page ");
}

TEST_F(CompileLeaksTest, ATextureMapLeavesNothing) {
    const int model = load(two_skins(), "Model.kaz");
    const Live before = Live::now();
    kaz_export_texturemap(model);
    EXPECT_TRUE(rt::file_exists(dirs.save() + "TexMapTest0Model.png"));
    EXPECT_EQ(Live::now(), before);
}

}  // namespace
}  // namespace kaz_test
