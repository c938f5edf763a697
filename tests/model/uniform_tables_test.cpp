// The six uniform tables that kaz_init fetches for the model shaders.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include <kaz/model/globals.h>
#include <kaz/model/init.h>
#include <kaz/model/uniform_tables.h>
#include <kaz/runtime/gpu/headless.h>
#include <kaz/runtime/gpu/shader.h>
#include <kaz/shaders/programs.h>
#include "tests/support/temp_dirs.h"

namespace {

// One shader with the table filled from it. The program is kept as a function, called only by the
// test that looks the handles up again; table points at the global, so it shows what kaz_init
// stored.
struct TableCase {
    const char* shader;
    const UniformTable* table;
    rt::Shader (*program)();
    // Places in kUniformNames, which are also the places in the table. The numbering is common to
    // the six shaders, so a table has holes where its shader does not use a name.
    std::vector<int> fetched;
    std::size_t length;
};

class UniformTablesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The GPU has to be there before kaz_init, which fetches handles from the shaders. A
        // failed ASSERT in SetUp also keeps the test body from running.
        ASSERT_TRUE(rt::gpu_headless_for_test());
        kaz_init();
    }
    // As a member it is made before SetUp runs, so the directories are in place for kaz_init.
    kaz_test::TempDirs dirs_;

    // The lengths are written out as a second check on the lists: the basic shader's highest index
    // is 15, so its table has 16 entries, 13 of them holes.
    std::vector<TableCase> cases() const {
        return {
            {"sh_kaz_basic", &KAZ_bUni, sh_kaz_basic, {9, 10, 15}, 16},
            {"sh_kaz_vertex_shading",
             &KAZ_vUni,
             sh_kaz_vertex_shading,
             {9, 10, 11, 12, 13, 0, 1, 2, 3, 4, 15},
             16},
            {"sh_kaz_fragment_shading",
             &KAZ_fUni,
             sh_kaz_fragment_shading,
             {9, 10, 11, 12, 13, 0, 1, 2, 3, 4, 14, 5, 8, 6, 7, 15, 16},
             17},
            {"sh_kaz_vertex_outline",
             &KAZ_oUni,
             sh_kaz_vertex_outline,
             {9, 10, 11, 12, 13, 0, 1, 2, 3, 4, 15, 18, 19},
             20},
            {"sh_kaz_vertex_spheremap",
             &KAZ_sUni,
             sh_kaz_vertex_spheremap,
             {9, 10, 11, 12, 13, 0, 1, 2, 3, 4, 15, 17, 20, 21},
             22},
            {"sh_kaz_fragment_reflection",
             &KAZ_rUni,
             sh_kaz_fragment_reflection,
             {9, 10, 11, 12, 13, 0, 1, 2, 3, 4, 14, 5, 8, 6, 7, 15, 16, 17, 20, 21},
             22},
        };
    }
};

TEST_F(UniformTablesTest, LengthsAreTheHighestFetchedIndexPlusOne) {
    for (const TableCase& c : cases()) EXPECT_EQ(c.table->size(), c.length) << c.shader;
}

TEST_F(UniformTablesTest, EntriesNotFetchedHoldZero) {
    for (const TableCase& c : cases()) {
        for (std::size_t k = 0; k < c.table->size(); ++k) {
            if (std::find(c.fetched.begin(), c.fetched.end(), static_cast<int>(k)) != c.fetched.end())
                continue;
            EXPECT_EQ((*c.table)[k], 0) << c.shader << " index " << k;
        }
    }
}

TEST_F(UniformTablesTest, FetchedEntriesAreTheShadersHandles) {
    for (const TableCase& c : cases()) {
        const rt::Shader shader = c.program();
        // Stops the whole test, since handles asked of a shader that does not exist would prove
        // nothing.
        ASSERT_TRUE(rt::shader_exists(shader)) << c.shader;
        for (const int k : c.fetched) {
            const auto name = kUniformNames[static_cast<std::size_t>(k)];
            // Samplers are looked up by their own call, and their ids are texture stages rather
            // than uniform handles.
            const int expected = k == kUniNormalMapSampler || k == kUniReflectionSampler
                                     ? rt::shader_get_sampler_index(shader, name).id
                                     : rt::shader_get_uniform(shader, name).id;
            EXPECT_EQ((*c.table)[static_cast<std::size_t>(k)], expected) << c.shader << " " << name;
        }
    }
}

TEST_F(UniformTablesTest, EveryShaderDeclaresWhatItsTableFetches) {
    // The lit shaders read their textures through texScale, nomScale and refScale too, so no fetched
    // entry is missing.
    for (const TableCase& c : cases()) {
        for (const int k : c.fetched) {
            // A handle of 0 is a real one; only a negative value means that the name was not
            // found.
            EXPECT_GE((*c.table)[static_cast<std::size_t>(k)], 0)
                << c.shader << " " << kUniformNames[static_cast<std::size_t>(k)];
        }
    }
}

TEST_F(UniformTablesTest, DistinctNamesGetDistinctHandles) {
    for (const TableCase& c : cases()) {
        // A new map for each shader: handles need to differ within one program, while two programs
        // may use the same numbers.
        std::map<int, int> uniforms;
        for (const int k : c.fetched) {
            // A stage number may equal some uniform's handle without any clash, so samplers stay
            // out of the map.
            if (k == kUniNormalMapSampler || k == kUniReflectionSampler) continue;
            const int handle = (*c.table)[static_cast<std::size_t>(k)];
            // emplace gives false when the handle is already there, that is when an earlier index
            // got the same one.
            EXPECT_TRUE(uniforms.emplace(handle, k).second) << c.shader << " index " << k;
        }
    }
}

TEST_F(UniformTablesTest, SamplersHaveTheirOwnStages) {
    EXPECT_NE(KAZ_fUni[kUniNormalMapSampler], -1);
    // With one stage for both, the texture set last would be read as normal map and reflection
    // alike.
    EXPECT_NE(KAZ_rUni[kUniNormalMapSampler], KAZ_rUni[kUniReflectionSampler]);
}

}  // namespace
