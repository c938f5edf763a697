// The generated demo files: each loads whole and cleanly (none embeds a texture under another file's
// texture name), holds what its demo room asks of it, and the generator is repeatable and writes only
// into its folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <kaz/animation/kaz_animation.h>
#include <kaz/collision/avoid.h>
#include <kaz/collision/cast_ray.h>
#include <kaz/model/destroy.h>
#include <kaz/model/init.h>
#include <kaz/model/model_load.h>
#include <kaz/model/model_record.h>
#include <kaz/model/node.h>
#include <kaz/runtime/gpu/headless.h>
#include <kaz/runtime/report.h>
#include "tests/support/temp_dirs.h"
#include "tools/kaz_content/content.h"
#include "tools/kaz_content/textures.h"

namespace {

namespace fs = std::filesystem;

class ContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(rt::gpu_headless_for_test());
        std::string error;
        ASSERT_TRUE(kaz_content::write_content(dirs_.working() + "data", error)) << error;
        kaz_init();
    }
    std::string data(const std::string& file) const { return dirs_.working() + "data/" + file; }

    kaz_test::TempDirs dirs_;
};

std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(ContentTest, EveryFileLoadsWholeWithoutReports) {
    for (const kaz_content::ContentFile& f : kaz_content::all_files()) {
        rt::LogCapture log;
        const int model = kaz_model_load(data(f.path));
        ASSERT_GE(model, 0) << f.path;
        const ModelRecord* r = kaz_model_get(model);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->loaded && !r->damaged) << f.path;
        EXPECT_FALSE(log.contains(rt::LogKind::error, "")) << f.path;
        // Textures are registered by name: one that another file embeds too would replace that
        // file's sprite, with the registry's report.
        EXPECT_FALSE(log.contains(rt::LogKind::debug, "that already exists")) << f.path;
        EXPECT_FALSE(r->vBuff.empty()) << f.path;
        // Every submodel has its material and its textures.
        EXPECT_EQ(r->matInd.size(), r->vBuff.size()) << f.path;
        for (std::size_t i = 0; i < r->vBuff.size(); ++i) {
            EXPECT_GE(r->texInd[i], 0) << f.path << " submodel " << i;
            EXPECT_GE(r->nomInd[i], 0) << f.path << " submodel " << i;
        }
        kaz_model_destroy(model);
    }
}

TEST_F(ContentTest, MaterialSpheresCoverAllSixTypesWithTheirMaps) {
    std::set<int> types;
    for (const kaz_content::ContentFile& f : kaz_content::demo2_files()) {
        const int model = kaz_model_load(data(f.path));
        const ModelRecord* r = kaz_model_get(model);
        ASSERT_NE(r, nullptr) << f.path;
        for (const MaterialRow& row : r->material) {
            const int type = static_cast<int>(row.type);
            types.insert(type);
            if (type == 4 || type == 5) {
                EXPECT_GE(row.reflectionMap, 0) << f.path << ": reflection map";
            }
        }
        kaz_model_destroy(model);
    }
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(ContentTest, PathLevelNamesSpheresAndLightsWithPaths) {
    const int level = kaz_model_load(data("Demo 3/PathDemo.kaz"));
    std::multiset<std::string> names;
    int lightsWithPaths = 0;
    for (int i = 0; i < kaz_node_get_number(level); ++i) {
        const auto name = kaz_node_get_name(level, i);
        if (!name) continue;
        names.insert(*name);
        if (*name == "Light") {
            ASSERT_EQ(kaz_node_get_property_type(level, i, 0), std::optional<double>(2));
            const auto path = kaz_node_get_property(level, i, 0);
            ASSERT_TRUE(path && std::holds_alternative<PathId>(*path));
            EXPECT_GE(std::get<PathId>(*path).id, 0);
            ++lightsWithPaths;
        }
    }
    for (const char* n : {"Diffuse", "Specular", "Outlines", "Spheremap", "Equirectangular", "Normalmap"})
        EXPECT_EQ(names.count(n), 1u) << n;
    EXPECT_EQ(lightsWithPaths, 3);
}

TEST_F(ContentTest, AnimatedModelsHaveTheBonesAndAnimationsTheirDemosUse) {
    struct Case {
        const char* file;
        std::size_t minBones;
        std::vector<const char*> animations;
    };
    const Case cases[] = {
        {"Demo 4/Dragon.kaz", 16, {"Flap"}},
        {"Demo 5/Orlaine.kaz", 15, {"Idle"}},
        {"Demo 6/Orlaine.kaz", 15, {"Idle", "Run", "Fall", "Land", "Jump1", "Jump2", "Jump3"}},
    };
    for (const Case& c : cases) {
        const int model = kaz_model_load(data(c.file));
        const ModelRecord* r = kaz_model_get(model);
        ASSERT_NE(r, nullptr) << c.file;
        EXPECT_GE(r->bindPose.size(), c.minBones) << c.file;
        for (const char* name : c.animations)
            EXPECT_GE(kaz_animation_get_index(model, name), 0) << c.file << " " << name;
        rt::LogCapture log;
        const std::vector<double> sample = kaz_sample_create(model, 0, 0, 0.3);
        EXPECT_EQ(sample.size(), 8 * r->bindPose.size() + 2) << c.file;
        EXPECT_FALSE(log.contains(rt::LogKind::debug, "failed")) << c.file;
        kaz_model_destroy(model);
    }
}

TEST_F(ContentTest, PlatformerLevelHasSpawnLightsAndAFloorToStandOn) {
    const int level = kaz_model_load(data("Demo 6/LevelModel.kaz"));
    const ModelRecord* r = kaz_model_get(level);
    ASSERT_NE(r, nullptr);
    int spawns = 0;
    for (int i = 0; i < kaz_node_get_number(level); ++i)
        if (kaz_node_get_name(level, i) == std::optional<std::string>("Player")) ++spawns;
    EXPECT_EQ(spawns, 1);
    EXPECT_GE(r->lightIndexList.size(), 2u);
    EXPECT_GT(r->amCol[0], 0);

    // Straight down through the spawn the segment meets the floor, facing up.
    const kaz::RealArray hit = kaz_collision_cast_ray(level, 20, 30, 50, 20, 30, -50);
    EXPECT_NEAR(hit[2], 0, 1e-3);
    EXPECT_NEAR(hit[5], 1, 1e-6);
    // A player-sized sphere sunk into the floor is pushed back up onto it.
    const kaz::RealArray pushed = kaz_collision_avoid(level, 10, 10, 5, 8, 0, 0, 1);
    EXPECT_NEAR(pushed[2], 8, 1e-3);
    kaz_model_destroy(level);
}

// The chase camera sits 20 above the player's centre (28 over the floor) and 40 behind it, so with
// the player backed against the border it is beyond it: anything drawn there must stay below it,
// while the collision keeps the player in even at the top of a jump.
TEST_F(ContentTest, PlatformerBorderIsDrawnBelowTheCameraButCollidesHigh) {
    constexpr double kCameraHeight = 28, kBorder = 790;
    for (const kaz_content::ContentFile& f : kaz_content::demo6_files()) {
        if (f.path != "Demo 6/LevelModel.kaz") continue;
        for (const kaz_writer::FileSubmodel& sub : f.model.submodels) {
            constexpr std::size_t kStride = 44;
            for (std::size_t at = 0; at + kStride <= sub.vertices.size(); at += kStride) {
                float p[3];
                std::memcpy(p, sub.vertices.data() + at, sizeof p);
                if (std::abs(p[0]) > kBorder || std::abs(p[1]) > kBorder) {
                    EXPECT_LT(p[2], kCameraHeight) << sub.texture << " at " << p[0] << ", " << p[1];
                }
            }
        }
    }
    const int level = kaz_model_load(data("Demo 6/LevelModel.kaz"));
    struct Case {
        double x0, y0, x1, y1, z;
    };
    const Case outward[] = {
        {700, 0, 900, 0, 300}, {-700, 0, -900, 0, 300}, {0, 700, 0, 900, 30}, {0, -700, 0, -900, 600}};
    for (const Case& c : outward) {
        const kaz::RealArray hit = kaz_collision_cast_ray(level, c.x0, c.y0, c.z, c.x1, c.y1, c.z);
        EXPECT_NEAR(std::max(std::abs(hit[0]), std::abs(hit[1])), 800, 1e-3) << c.x1 << ", " << c.y1;
    }
    kaz_model_destroy(level);
}

// Past the rim of the mirror-ball picture the colours go on as at the rim: the sphere's silhouette
// reads texels just outside the disc, which showed as dark specks along it.
TEST(ContentTextures, SphereMapContinuesItsRimOutwards) {
    const kaz_content::Image map = kaz_content::spheremap_image(128, 128);
    // Each corner, outside the disc, against the texel just inside the rim toward it (radius 0.96).
    struct Case {
        int cornerX, cornerY, rimX, rimY;
    };
    const Case cases[] = {{127, 127, 107, 107}, {0, 0, 20, 20}, {127, 0, 107, 20}, {0, 127, 20, 107}};
    for (const Case& c : cases) {
        const kaz_content::Rgba corner = map.get(c.cornerX, c.cornerY), rim = map.get(c.rimX, c.rimY);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(corner[k], rim[k], 12) << c.cornerX << ", " << c.cornerY;
    }
}

TEST(ContentGenerator, IsRepeatableAndWritesOnlyIntoItsFolder) {
    kaz_test::TempDirs dirs;
    std::string error;
    ASSERT_TRUE(kaz_content::write_content(dirs.working() + "a", error)) << error;
    ASSERT_TRUE(kaz_content::write_content(dirs.working() + "b", error)) << error;
    std::set<std::string> top;
    for (const auto& e : fs::directory_iterator(dirs.working())) top.insert(e.path().filename().string());
    EXPECT_EQ(top, (std::set<std::string>{"a", "b"}));
    for (const kaz_content::ContentFile& f : kaz_content::all_files()) {
        const std::string a = bytes_of(fs::path(dirs.working()) / "a" / f.path);
        EXPECT_FALSE(a.empty()) << f.path;
        EXPECT_EQ(a, bytes_of(fs::path(dirs.working()) / "b" / f.path)) << f.path;
    }
}

TEST(ContentGenerator, ReportsAFolderItCannotMake) {
    kaz_test::TempDirs dirs;
    std::ofstream(dirs.working() + "blocker") << "x";
    std::string error;
    EXPECT_FALSE(kaz_content::write_content(dirs.working() + "blocker/data", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
