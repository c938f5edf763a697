// Samples two animations of a rigged model and blends them, as a character that starts a jump while
// running does.
//   animation_blend [model.kaz]   (a model with animations named "Run" and "Jump1")
#include <cstdio>
#include <string>
#include <vector>

#include <kaz/animation/kaz_animation.h>
#include <kaz/model/init.h>
#include <kaz/model/model_load.h>
#include <kaz/runtime/gpu/context.h>

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : KAZ_SAMPLES_DIR "/Demo 6/Orlaine.kaz";
    if (!rt::gpu_open_headless()) return 1;  // a model's meshes live on the GPU
    kaz_init();
    const int model = kaz_model_load(path);
    if (model < 0) return std::fprintf(stderr, "%s: no such model file\n", path.c_str()), 1;
    const int run = kaz_animation_get_index(model, "Run");
    const int jump = kaz_animation_get_index(model, "Jump1");
    if (run < 0 || jump < 0) return std::fprintf(stderr, "%s has no Run and Jump1\n", path.c_str()), 1;

    // Times are in cycles of the animation; interpolation 0 is quadratic and looped.
    const std::vector<double> running = kaz_sample_create(model, run, 0, 0.25);
    const std::vector<double> jumping = kaz_sample_create(model, jump, 0, 0.1);
    const std::vector<double> blended = kaz_sample_blend(running, jumping, 0.3);  // 30% into the jump
    // kaz_model_draw(model, blended) draws the model in this pose.

    // 8 values per bone, its skinning dual quaternion [rx, ry, rz, rw, dx, dy, dz, dw].
    const std::size_t bones = blended.size() / 8;
    std::printf("blended %zu bones\n", bones);
    for (std::size_t b = 0; b < bones; ++b)
        std::printf("bone %2zu rotation w: run %+.3f, jump %+.3f, blended %+.3f\n", b, running[8 * b + 3],
                    jumping[8 * b + 3], blended[8 * b + 3]);
    rt::gpu_close();
    return bones > 0 ? 0 : 1;
}
