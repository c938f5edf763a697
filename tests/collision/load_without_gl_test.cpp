// A program with no GL: a collision level, or any model without embedded textures, loads and casts
// without a context; a model whose embedded textures need one loads as -1 with a report. Each case
// runs the program kaz_load_without_gl (without_gl/load_and_cast.cpp) where the GL libraries cannot be
// loaded, which libepoxy would answer with abort() at the first GL call.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <kaz/collision/cast_ray.h>
#include <kaz/model/init.h>
#include <kaz/model/model_load.h>
#include <kaz/runtime/gpu/headless.h>
#include <kaz/runtime/gpu/png.h>
#include "tests/collision/collision_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dirs.h"
#include "tools/model_writer/model_file_writer.h"

namespace kaz_test {
namespace {

using namespace kaz_writer;

// How a machine can lack GL. A library file that is not one cannot be loaded, as one that is missing,
// or one there is no address space left to map.
struct NoGl {
    const char* what;
    std::vector<std::string> fakeLibraries;  // put in a folder searched first
    std::vector<std::string> environment;
    const char* reason;  // in the report that no context can be had
};

const NoGl kNoGl[] = {
    {"no GL or EGL library",
     {"libEGL.so.1", "libGL.so.1", "libOpenGL.so.0"},
     {},
     "libEGL.so.1 cannot be loaded"},
    {"EGL without a GL library",
     {"libGL.so.1", "libOpenGL.so.0"},
     {},
     "neither libGL.so.1 nor libOpenGL.so.0 can be loaded"},
    {"EGL with no driver",
     {},
     {"__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl_vendor.json"},
     "EGL has no EGL_EXT_platform_base"},
};

struct Load {
    const char* what;
    std::string file;
    bool loads;
    const char* report = "";  // in the load's report when it does not
};

// The segment dropped on the level, and what it hits there.
constexpr double kSegment[6] = {41.5, 37.25, 120, 43, 38.5, -40};

std::string hex(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

class LoadWithoutGlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(rt::gpu_headless_for_test());
        kaz_init();
    }

    // A folder of library files that are not libraries.
    std::string fake_libraries(const std::vector<std::string>& names) const {
        const std::string folder = dirs.working() + "fake-libraries-" + std::to_string(++folders_) + "/";
        std::filesystem::create_directories(folder);
        for (const std::string& name : names) std::ofstream(folder + name) << "not a library";
        return folder;
    }

    void write(const ModelFile& model, const std::string& name) const {
        ASSERT_TRUE(save_bytes(write_model_file(model).bytes, dirs.working() + name));
    }

    TempDirs dirs;
    mutable int folders_ = 0;
};

TEST_F(LoadWithoutGlTest, ModelsWithoutEmbeddedTexturesLoadAndCastWithNoGl) {
    const CollisionData level = seeded_level_data(5, 10, 100, 4, 4);
    ASSERT_EQ(level.error, "");
    ModelFile collisionOnly;
    collisionOnly.colTriangles = level.triangles;
    collisionOnly.colRegions = level.regions;
    write(collisionOnly, "Level.kaz");

    ModelFile textured = full_model_file();
    textured.colTriangles = level.triangles;
    textured.colRegions = level.regions;
    write(textured, "Textured.kaz");
    ModelFile untextured = textured;  // submodels, materials, nodes, rig and animations all the same
    untextured.textures.clear();
    write(untextured, "Untextured.kaz");
    ModelFile compiled = untextured;  // a page image is read into a sprite, which needs no GL
    compiled.compiledFlag = 1;
    compiled.textures = {FileTexture{.name = "Page", .rect = {0, 0, 1, 1}}};
    write(compiled, "Compiled.kaz");
    std::filesystem::create_directories(dirs.save() + "KAZ compiled models");
    const std::vector<std::uint8_t> page(2 * 2 * 4, 200);
    ASSERT_TRUE(rt::png_write(dirs.save() + "KAZ compiled models/Page.png", 2, 2, page));

    // What the cast gives with GL.
    const int withGl = kaz_model_load("Level.kaz");
    ASSERT_GE(withGl, 0);
    const kaz::RealArray expected = kaz_collision_cast_ray(withGl, kSegment[0], kSegment[1], kSegment[2],
                                                           kSegment[3], kSegment[4], kSegment[5]);
    ASSERT_NE(expected[2], kSegment[5]) << "the segment must hit the level";
    std::string hit = "hit";
    for (const double v : expected) hit += " " + hex(v);

    const Load loads[] = {
        {"a collision level", "Level.kaz", true},
        {"a model with every section but textures", "Untextured.kaz", true},
        {"a model with compiled textures", "Compiled.kaz", true},
        {"a model with embedded textures", "Textured.kaz", false,
         "Failed to load KAZ model Textured.kaz: texture \"Skin\" needs a GL context for its pixels, and "
         "none can be opened"},
    };
    for (const NoGl& machine : kNoGl) {
        std::vector<std::string> environment = machine.environment;
        environment.push_back("LD_LIBRARY_PATH=" + fake_libraries(machine.fakeLibraries));
        environment.push_back("KAZ_DATA_DIR=" + dirs.working());
        environment.push_back("KAZ_SAVE_DIR=" + dirs.save());
        for (const Load& load : loads) {
            SCOPED_TRACE(std::string(machine.what) + ", " + load.what);
            std::string segment;
            for (const double v : kSegment) segment += (segment.empty() ? "" : ",") + hex(v);
            const std::vector<std::string> argv = {KAZ_LOAD_WITHOUT_GL, load.file, segment};
            const ProgramEnd end = run_program(argv, environment);
            if (end.signal != 0 || end.exitCode != 0) {
                ADD_FAILURE() << "signal " << end.signal << ", exit code " << end.exitCode << ":\n"
                              << end.err;
                continue;
            }
            EXPECT_NE(
                end.err.find(std::string("Could not open a headless OpenGL 4.5 context: ") + machine.reason),
                std::string::npos)
                << end.err;
            if (load.loads) {
                EXPECT_EQ(end.out, "model 0\n" + hit + "\ncontext none\n");
                EXPECT_NE(end.err.find("Successfully loaded KAZ model " + load.file), std::string::npos)
                    << end.err;
            } else {
                EXPECT_EQ(end.out, "model -1\ncontext none\n");
                EXPECT_NE(end.err.find(load.report), std::string::npos) << end.err;
            }
        }
    }
}

}  // namespace
}  // namespace kaz_test
