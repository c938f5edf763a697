// The cost of kaz_model_draw next to submitting the same vertex buffers with the same shader
// directly, for a static model of many submodels and a skinned model, headless. Run by hand; it
// prints the toolkit's time over the raw submission's for each model.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/draw.h"
#include "model/globals.h"
#include "model/init.h"
#include "model/light.h"
#include "model/model_record.h"
#include "model/uniform_tables.h"
#include "runtime/files.h"
#include "runtime/gpu/context.h"
#include "runtime/gpu/shader.h"
#include "runtime/gpu/texture.h"
#include "runtime/gpu/vertex.h"
#include "runtime/matrices.h"
#include "shaders/programs.h"

namespace {

constexpr int kStaticSubmodels = 256;
constexpr int kStaticTriangles = 12;
constexpr int kSkinnedSubmodels = 16;
constexpr int kSkinnedTriangles = 96;
constexpr int kBones = 64;

// Tiny triangles in a small picture: the GPU work stays small, so the times are the submission's.
rt::VertexBuffer triangles(int count, int bones) {
    const rt::VertexBuffer vbuff = rt::vertex_create_buffer();
    rt::vertex_begin(vbuff, KAZ_format);
    for (int t = 0; t < count; ++t) {
        const double x = -0.9 + 1.8 * t / count;
        for (int corner = 0; corner < 3; ++corner) {
            rt::vertex_position_3d(vbuff, x + 0.01 * (corner == 1), 0.01 * (corner == 2), 0.5);
            rt::vertex_normal(vbuff, 0, 0, -1);
            rt::vertex_texcoord(vbuff, 0, 0);
            rt::vertex_ubyte4(vbuff, 255, 128, 128, 255);
            rt::vertex_ubyte4(vbuff, t % bones, (t + 1) % bones, 0, 0);
            rt::vertex_ubyte4(vbuff, 128, 127, 0, 0);
        }
    }
    rt::vertex_end(vbuff);
    return vbuff;
}

int make_model(int submodels, int trianglesEach, int type, int bones) {
    const int id = kaz__model_register();
    ModelRecord& m = *kaz_model_get(id);
    m.loaded = true;
    MaterialRow row;
    row.type = type;
    row.reflectivity = 0.5;
    row.damping = 16;
    row.rimPower = 2;
    row.rimFactor = 0.3;
    m.material = {row};
    for (int i = 0; i < submodels; ++i) {
        m.vBuff.push_back(triangles(trianglesEach, bones));
        m.Visible.push_back(1);
        m.matInd.push_back(0);
        m.texInd.push_back(0);
        m.nomInd.push_back(7);
    }
    return id;
}

std::vector<double> sample_of(int bones, int model) {
    std::vector<double> sample;
    for (int b = 0; b < bones; ++b) sample.insert(sample.end(), {0, 0, 0, 1, 0.01 * b, 0, 0, 0});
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
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

struct Scene {
    ScratchFolder folder;
    int staticModel = -1;
    int skinnedModel = -1;
    std::vector<double> sample;

    Scene() {
        rt::gpu_open_headless(64, 64);
        kaz_init();
        kaz_light_clear();
        for (int i = 0; i < 4; ++i) {
            kaz_light_add_direction(std::vector<double>{0, 0, 1}, std::vector<double>{0.2, 0.2, 0.2}, 1);
            kaz_light_add_point(std::vector<double>{0, 0, 0}, 10, std::vector<double>{0.2, 0.2, 0.2}, 1);
        }
        staticModel = make_model(kStaticSubmodels, kStaticTriangles, 1, 1);
        skinnedModel = make_model(kSkinnedSubmodels, kSkinnedTriangles, 2, kBones);
        sample = sample_of(kBones, skinnedModel);
        rt::gpu_begin_frame(0);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

// The same values the draw sends, set once, then every buffer submitted under the shader.
void submit_directly(int model, rt::Shader shader, const UniformTable& table,
                     const std::vector<double>* sample) {
    const ModelRecord& m = *kaz_model_get(model);
    const MaterialRow& row = m.material[0];
    auto u = [&](KazUniform k) { return rt::Uniform{table[static_cast<std::size_t>(k)]}; };
    rt::shader_set(shader);
    rt::shader_set_uniform_i(u(kUniAnimate), sample != nullptr ? 1 : 0);
    if (sample != nullptr) rt::shader_set_uniform_f_array(u(kUniBoneDQ), *sample);
    rt::shader_set_uniform_f_array(u(kUniLightArray), KAZ_lights);
    rt::shader_set_uniform_i(u(kUniLightNum), static_cast<int>(KAZ_lights.size() / 8));
    rt::shader_set_uniform_f(u(kUniAmbientColor), 0.4, 0.4, 0.4);
    rt::shader_set_uniform_f(u(kUniReflectivity), row.reflectivity);
    rt::shader_set_uniform_f(u(kUniDamping), row.damping);
    rt::shader_set_uniform_f(u(kUniCelSteps), row.celSteps);
    rt::shader_set_uniform_f(u(kUniRimPower), row.rimPower);
    rt::shader_set_uniform_f(u(kUniRimFactor), row.rimFactor);
    rt::shader_set_uniform_f(u(kUniTexScale), 0, 0, 1, 1);
    const rt::Texture texture = rt::sprite_get_texture(KAZ_textureList[0].sprite, 0);
    for (const rt::VertexBuffer vbuff : m.vBuff) rt::vertex_submit(vbuff, rt::pr_trianglelist, texture);
    rt::shader_reset();
}

void BM_StaticModel_Toolkit(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) kaz_model_draw(s.staticModel);
    state.SetItemsProcessed(state.iterations() * kStaticSubmodels);
}
BENCHMARK(BM_StaticModel_Toolkit);

void BM_StaticModel_Raw(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) submit_directly(s.staticModel, sh_kaz_vertex_shading(), KAZ_vUni, nullptr);
    state.SetItemsProcessed(state.iterations() * kStaticSubmodels);
}
BENCHMARK(BM_StaticModel_Raw);

void BM_SkinnedModel_Toolkit(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) kaz_model_draw(s.skinnedModel, s.sample);
    state.SetItemsProcessed(state.iterations() * kSkinnedSubmodels);
}
BENCHMARK(BM_SkinnedModel_Toolkit);

void BM_SkinnedModel_Raw(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) submit_directly(s.skinnedModel, sh_kaz_fragment_shading(), KAZ_fUni, &s.sample);
    state.SetItemsProcessed(state.iterations() * kSkinnedSubmodels);
}
BENCHMARK(BM_SkinnedModel_Raw);

// Keeps each benchmark's real time per iteration, for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void print_ratio(const char* what, const std::string& toolkit, const std::string& raw) const {
        const auto t = times_.find(toolkit), r = times_.find(raw);
        if (t == times_.end() || r == times_.end() || r->second <= 0) return;
        std::printf("%s: kaz_model_draw / direct submission = %.2f\n", what, t->second / r->second);
    }

  private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratio("static model, 256 submodels", "BM_StaticModel_Toolkit", "BM_StaticModel_Raw");
    reporter.print_ratio("skinned model, 16 submodels, 64 bones", "BM_SkinnedModel_Toolkit",
                         "BM_SkinnedModel_Raw");
    benchmark::Shutdown();
    return 0;
}
