#pragma once
// A fresh toolkit per test (temporary folders, the shared headless GPU context, kaz_init, a log
// capture), with helpers that load models written by the fixture writer and make sprites of one
// colour.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <kaz/model/globals.h>
#include <kaz/model/init.h>
#include <kaz/model/model_load.h>
#include <kaz/model/model_record.h>
#include <kaz/runtime/files.h>
#include <kaz/runtime/gpu/headless.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/report.h>
#include "tests/support/temp_dirs.h"
#include "tools/model_writer/model_file_writer.h"

namespace kaz_test {
using namespace kaz_writer;

using Rgba = std::array<std::uint8_t, 4>;

inline rt::Sprite solid_sprite(int w, int h, Rgba colour) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), colour.begin(), colour.end());
    return rt::sprite_create_from_rgba(w, h, pixels);
}

class CompilerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(rt::gpu_headless_for_test());
        kaz_init();
    }

    std::string pages_folder() const { return dirs.save() + "KAZ compiled models/"; }

    // Writes the model into the working folder and loads it; returns its id.
    int load(const ModelFile& file, const std::string& name) {
        if (const auto slash = name.rfind('/'); slash != std::string::npos) {
            rt::directory_create(dirs.working() + name.substr(0, slash));
        }
        EXPECT_TRUE(save_bytes(write_model_file(file).bytes, dirs.working() + name));
        const int id = kaz_model_load(name);
        EXPECT_NE(kaz_model_get(id), nullptr) << name;
        return id;
    }
    ModelRecord& record(int id) { return *kaz_model_get(id); }

    TempDirs dirs;
    rt::LogCapture log;
};

// Vertices whose texture coordinates are given, one per entry, other fields default.
inline Bytes uv_vertices(const std::vector<std::array<float, 2>>& uvs) {
    std::vector<FileVertex> v;
    for (std::size_t i = 0; i < uvs.size(); ++i) {
        v.push_back(FileVertex{.position = {float(i), float(i) * 2, 1}, .uv = uvs[i]});
    }
    return vertex_bytes(v);
}

// Draw colours a caller may leave before the compiler draws: the default, and one that shows any tint.
inline const auto kCallersDrawColours = ::testing::Values(0xFFFFFF, 0x123456);
inline std::string draw_colour_name(const ::testing::TestParamInfo<int>& info) {
    char name[16];
    std::snprintf(name, sizeof name, "Colour%06X", static_cast<unsigned>(info.param));
    return name;
}

}  // namespace kaz_test
