// Entering models into a compile: what is queued, once, under which key, and what gets export names.
#include <kaz/compiler/compile.h>
#include <kaz/compiler/compile_globals.h>
#include <kaz/model/texture_registry.h>
#include "tests/compiler/compiler_fixture.h"

namespace kaz_test {
namespace {

// Builds model files in memory, loads them and looks the queue up by sprite. The queue is keyed by
// sprite and not by texture id, so a texture shared by models counts once.
class CompileAddModelTest : public CompilerTest {
  protected:
    // A model of one submodel per (texture, normal map, material type) given; every texture embedded.
    struct Sub {
        std::string texture, normalMap;
        int type = 0;
    };
    // Submodel i uses material "M<i>", which is also row i, so a test sets the material type for
    // each submodel by itself. The materials in extra come after these rows and belong to no
    // submodel.
    int model_of(const std::vector<Sub>& subs, const std::vector<FileTexture>& textures,
                 const std::string& name, std::vector<FileMaterial> extra = {}) {
        ModelFile m;
        m.textures = textures;
        for (std::size_t i = 0; i < subs.size(); ++i) {
            m.materials.push_back(FileMaterial{.name = "M" + std::to_string(i), .type = subs[i].type});
            m.submodels.push_back(FileSubmodel{.vertices = triangle_bytes(1),
                                               .material = "M" + std::to_string(i),
                                               .texture = subs[i].texture,
                                               .normalMap = subs[i].normalMap});
        }
        m.materials.insert(m.materials.end(), extra.begin(), extra.end());
        return load(m, name);
    }
    // The name must be registered already: the entry is dereferenced without a check.
    rt::Sprite sprite_named(const std::string& name) {
        return kaz__texture_entry(kaz_texture_get_index(name))->sprite;
    }
    // A sprite that is not queued gives an empty optional, which equals no number, so comparing
    // the result with a number also checks that the sprite is there.
    std::optional<double> queued(const std::string& name) {
        return KAZ_texPagePriority.find_priority(sprite_named(name));
    }
};

TEST_F(CompileAddModelTest, QueuesEachLooseSpriteOnceWithItsMeanSide) {
    const int m1 = model_of(
        {{"Wide", "Odd"}, {"Wide", "Wide"}},
        {solid_texture("Wide", 256, 128, {1, 2, 3, 255}), solid_texture("Odd", 255, 128, {4, 5, 6, 255})},
        "One.kaz");
    // This file embeds no texture, so "Wide" has to resolve to the entry the first model
    // registered.
    const int m2 = model_of({{"Wide", "NomDefault"}}, {}, "Two.kaz");
    kaz_compile_start();
    kaz_compile_add_model(m1);
    kaz_compile_add_model(m2);
    // "Wide" is named four times, once of them as a normal map, and is still one entry.
    EXPECT_EQ(KAZ_texPagePriority.size(), 3);
    // The key is the mean of the sides in whole numbers: (256 + 128) / 2 = 192, while (255 + 128)
    // / 2 = 191.5 becomes 191.
    EXPECT_EQ(queued("Wide"), 192);
    EXPECT_EQ(queued("Odd"), 191);
    EXPECT_EQ(queued("NomDefault"), 64);
    EXPECT_EQ(KAZ_texPageModelList, (std::vector<int>{m1, m2}));
}

TEST_F(CompileAddModelTest, ReflectionMapsOfTypes4And5AreQueuedEvenUnused) {
    const std::vector<FileTexture> textures{solid_texture("Env", 8, 8, {1, 1, 1, 255}),
                                            solid_texture("Other", 4, 4, {2, 2, 2, 255})};
    // With no submodels, whatever is queued must come from the materials.
    const int m = model_of({}, textures, "Refl.kaz",
                           {FileMaterial{.name = "S", .type = 4, .reflectionMap = "Env"},
                            FileMaterial{.name = "N", .type = 5, .reflectionMap = "Missing"},
                            FileMaterial{.name = "B", .type = 1}});
    kaz_compile_start();
    kaz_compile_add_model(m);
    // "Env" is the one entry: "Missing" names no texture of this model, the type 1 material has no
    // map, and no material refers to "Other".
    EXPECT_EQ(KAZ_texPagePriority.size(), 1);
    EXPECT_EQ(queued("Env"), 8);
}

TEST_F(CompileAddModelTest, TexturesOnPagesAreNamedAndTheDefaultNormalMapCopiedPerModel) {
    // Two models whose textures lie on pages already (flag 1), lit with the default normal map.
    const std::vector<FileTexture> paged{[] {
        FileTexture t = solid_texture("Paged", 4, 4, {9, 9, 9, 255});
        t.flag = 1;
        return t;
    }()};
    // The types decide about the copy: here 2 and 5 lead to one, while type 1 in the next two
    // models keeps the default itself.
    const int lit =
        model_of({{"Paged", "NomDefault", 2}, {"Paged", "NomDefault", 5}, {"Paged", "NomDefault", 2}}, paged,
                 "Lit.kaz");
    const int flat = model_of({{"Paged", "NomDefault", 1}, {"Paged", "NomDefault", 1}}, {}, "Flat.kaz");
    const int second = model_of({{"Paged", "NomDefault", 1}, {"Paged", "NomDefault", 2}}, {}, "Second.kaz");
    kaz_compile_start();
    kaz_compile_add_model(lit);
    kaz_compile_add_model(flat);
    kaz_compile_add_model(second);

    // The default normal map is not queued either when the texture beside it is on a page, unlike
    // beside the loose "Wide" in the first test.
    EXPECT_EQ(KAZ_texPagePriority.size(), 0);
    // Export names are numbered in the order the sprites are first met: the page, the default
    // normal map, then the copies.
    EXPECT_EQ(KAZ_compiledTexMap[sprite_named("Paged")], "CompiledTex0");
    EXPECT_EQ(KAZ_compiledTexMap[sprite_named("NomDefault")], "CompiledTex1");
    const std::vector<int>& nom = record(lit).nomInd;
    EXPECT_EQ(kaz_texture_get_name(nom[0]), "NomDefault");  // names the sprite, no copy
    EXPECT_EQ(kaz_texture_get_name(nom[1]), "CompiledTex2");
    // The first copy serves the model's later submodels too, so a model adds one copy at most
    // here.
    EXPECT_EQ(nom[2], nom[1]);
    const TextureEntry* copy = kaz__texture_entry(nom[1]);
    EXPECT_EQ(copy->flag, 1);
    // The names are kept per sprite, so the copy needs a sprite of its own to have a name beside
    // "CompiledTex1".
    EXPECT_NE(copy->sprite, sprite_named("NomDefault"));
    EXPECT_EQ(KAZ_compiledTexMap[copy->sprite], "CompiledTex2");
    for (int id : record(flat).nomInd) EXPECT_EQ(kaz_texture_get_name(id), "NomDefault");
    EXPECT_EQ(kaz_texture_get_name(record(second).nomInd[0]), "NomDefault");
    EXPECT_EQ(kaz_texture_get_name(record(second).nomInd[1]), "CompiledTex3");  // its own copy
}

TEST_F(CompileAddModelTest, RefusesWhatItCannotCompile) {
    const int m = model_of({{"TexDefault", "NomDefault"}}, {}, "M.kaz");
    kaz__compile_set_open(false);  // as after a kaz_compile_end
    kaz_compile_add_model(m);
    EXPECT_TRUE(log.contains(rt::LogKind::debug, "no compile is open"));
    kaz_compile_start();
    kaz_compile_add_model(12345);
    EXPECT_TRUE(log.contains(rt::LogKind::debug, "Model 12345 does not exist"));
    // The refused id must not reach the list either.
    EXPECT_TRUE(KAZ_texPageModelList.empty());
    // A texture id that names no entry is skipped.
    record(m).texInd[0] = 3;
    kaz_compile_add_model(m);
    // Neither the texture nor the normal map of that submodel is queued, yet the model itself is
    // listed.
    EXPECT_EQ(KAZ_texPagePriority.size(), 0);
    EXPECT_EQ(KAZ_texPageModelList.size(), 1u);
}

// A compile numbers its pages after those an earlier compile saved, so that it never writes over
// them: only names "CompiledTex<N>.png" count, files and folders alike.
TEST_F(CompileAddModelTest, NamesFollowThePagesAlreadySaved) {
    // A folder holds the number 4. It is the highest one left once CompiledTex12.png is deleted
    // below.
    rt::directory_create(pages_folder() + "CompiledTex4.png");
    // The first two names count. The others have no number, a letter, a further suffix, a capital
    // extension, another prefix or a ten-digit number, and leave the highest at 12.
    for (const char* name :
         {"CompiledTex3.png", "CompiledTex12.png", "CompiledTex.png", "CompiledTexA.png",
          "CompiledTex15.png.part", "CompiledTex16.PNG", "Other99.png", "CompiledTex1234567890.png"}) {
        ASSERT_TRUE(save_bytes({1}, pages_folder() + name)) << name;
    }
    kaz_compile_start();
    EXPECT_EQ(kaz__compiled_tex_name(sprite_named("TexDefault")), "CompiledTex13");
    EXPECT_EQ(kaz__compiled_tex_name(sprite_named("NomDefault")), "CompiledTex14");
    rt::file_delete(pages_folder() + "CompiledTex12.png");
    // The start looks at the folder again: 3 and the folder's 4 remain, so the next name is 5.
    kaz_compile_start();
    EXPECT_EQ(kaz__compiled_tex_name(sprite_named("NomDefault")), "CompiledTex5");
}

TEST_F(CompileAddModelTest, NamesRestartAtZeroInEachCompile) {
    kaz_compile_start();
    EXPECT_EQ(kaz__compiled_tex_name(sprite_named("TexDefault")), "CompiledTex0");
    EXPECT_EQ(kaz__compiled_tex_name(sprite_named("NomDefault")), "CompiledTex1");
    // Asking again for a sprite gives the name it has and uses up no number.
    EXPECT_EQ(kaz__compiled_tex_name(sprite_named("TexDefault")), "CompiledTex0");
    kaz_compile_start();
    // The start has dropped the earlier names, so the sprite that was 1 is now 0.
    EXPECT_EQ(kaz__compiled_tex_name(sprite_named("NomDefault")), "CompiledTex0");
}

}  // namespace
}  // namespace kaz_test
