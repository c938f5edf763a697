// The two forms of each sampling script: the vector form allocates exactly its result, the form that
// writes into the caller's storage allocates nothing and writes the same doubles; storage too short
// for the result is reported and left as it was.
#include <functional>
#include <limits>

#include <kaz/animation/animation_linearize.h>
#include <kaz/animation/pose.h>
#include <kaz/animation/sample_blend.h>
#include <kaz/animation/sample_create.h>
#include <kaz/animation/sample_from_pose.h>
#include "tests/animation/random_rig.h"
#include "tests/support/allocation_counter.h"

namespace kaz_test {
namespace {

constexpr double kPoison = -7.77e77;  // not NaN, so a value the span form failed to write shows

// One call in both forms. The two functions must be given the same arguments, since the tests take
// the vector form's result as the expected size and values of the span form.
struct Script {
    std::string what;
    const char* name;  // as the storage report names it
    std::function<std::vector<double>()> vector;
    std::function<std::size_t(std::span<double>)> into;
};

class SampleStorageTest : public RigTest {
  protected:
    // The fixed seed gives the same rigs on every run. The scripts cover both roads, both blends
    // and poses for each of the two rigs.
    void SetUp() override {
        RandomRig r(7);
        for (const int bones : {64, 200}) {  // 200: larger than the vector form's stack buffer
            std::vector<AnimationEntry> animations{r.animation(bones, 32, false),
                                                   r.animation(bones, 5, false)};
            models.push_back(make_model(r.bind_pose(bones), std::move(animations)));
            // Only animation 1 is baked, so animation 0 stays on the keyframe road and each model
            // exercises both.
            kaz_animation_linearize(models.back(), 1, 3, 60);
        }
        const int boneless = make_model({}, {marker_animation({0, 0.5})});
        for (const int m : models) {
            const std::string rig = std::to_string(record(m).bindPose.size()) + " bones, ";
            for (const double mode : {0.0, 1.0, 2.0, 3.0}) {
                const std::string how = rig + "mode " + std::to_string(int(mode));
                // Captures are by value: the functions outlive this loop, and the blend and pose
                // scripts carry their own input vectors, copied here and not while allocations are
                // being counted.
                scripts.push_back(
                    {"keyframe sample, " + how, "kaz_sample_create",
                     [=] { return kaz_sample_create(m, 0, mode, 0.37); },
                     [=](std::span<double> out) { return kaz_sample_create(m, 0, mode, 0.37, out); }});
                scripts.push_back(
                    {"pose, " + how, "kaz_pose_create", [=] { return kaz_pose_create(m, 0, mode, 0.81); },
                     [=](std::span<double> out) { return kaz_pose_create(m, 0, mode, 0.81, out); }});
            }
            scripts.push_back({"baked sample, " + rig, "kaz_sample_create",
                               [=] { return kaz_sample_create(m, 1, 0, 0.52); },
                               [=](std::span<double> out) { return kaz_sample_create(m, 1, 0, 0.52, out); }});
            // One input comes from the keyframe road and one from the baked road; both have the
            // same bone count, so the blend has no short end.
            const std::vector<double> a = kaz_sample_create(m, 0, 3, 0.2),
                                      b = kaz_sample_create(m, 1, 3, 0.9);
            scripts.push_back({"blend, " + rig, "kaz_sample_blend",
                               [=] { return kaz_sample_blend(a, b, 0.7); },
                               [=](std::span<double> out) { return kaz_sample_blend(a, b, 0.7, out); }});
            scripts.push_back(
                {"normalized blend, " + rig, "kaz_sample_blend_normalized",
                 [=] { return kaz_sample_blend_normalized(a, b, 0.3); },
                 [=](std::span<double> out) { return kaz_sample_blend_normalized(a, b, 0.3, out); }});
            const std::vector<double> pose = kaz_pose_create(m, 0, 0, 0.6);
            scripts.push_back(
                {"sample from a pose, " + rig, "kaz_sample_create_from_pose",
                 [=] { return kaz_sample_create_from_pose(pose); },
                 [=](std::span<double> out) { return kaz_sample_create_from_pose(pose, out); }});
        }
        // Kept out of the list because it logs a message, while the span test expects an empty log
        // after running the whole list.
        errorScript = {"error sample", "kaz_sample_create",
                       [=] { return kaz_sample_create(boneless, 0, 0, 0.5); },
                       [=](std::span<double> out) { return kaz_sample_create(boneless, 0, 0, 0.5, out); }};
    }

    std::vector<int> models;
    std::vector<Script> scripts;
    Script errorScript;
};

TEST_F(SampleStorageTest, TheVectorFormAllocatesOnlyItsResult) {
    for (const Script& s : scripts) {
        // The window opens right before the call, so the one allocation allowed is the returned
        // vector's own buffer; a temporary vector inside the call would make it two.
        kaz::test::AllocationWindow window;
        const std::vector<double> result = s.vector();
        EXPECT_EQ(window.count(), 1) << s.what;
        EXPECT_FALSE(result.empty()) << s.what;
    }
}

TEST_F(SampleStorageTest, TheSpanFormAllocatesNothingAndWritesTheVectorFormsValues) {
    for (const Script& s : scripts) {
        const std::vector<double> want = s.vector();
        // Three spare elements past the result show a write beyond its end; the loop below expects
        // them still poisoned.
        std::vector<double> storage(want.size() + 3, kPoison);
        std::size_t written;
        {
            // The storage is allocated before the window opens, so the count covers the call
            // alone.
            kaz::test::AllocationWindow window;
            written = s.into(storage);
            EXPECT_EQ(window.count(), 0) << s.what;
        }
        ASSERT_EQ(written, want.size()) << s.what;
        EXPECT_TRUE(SameBits(std::span(storage).first(written), want)) << s.what;
        for (std::size_t k = written; k < storage.size(); ++k) EXPECT_EQ(storage[k], kPoison) << s.what;
    }
    // An empty log shows that full results were compared and not a pair of matching error samples.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(SampleStorageTest, StorageTooShortIsReportedAndLeftAsItWas) {
    // Each test runs on its own fixture object, so the addition doesn't reach the other tests.
    scripts.push_back(errorScript);
    for (const Script& s : scripts) {
        // The result must have at least one value, or needed - 1 would wrap round to a huge size.
        // A 64-bone sample needs 64 * 8 + 2 = 514 values and gets storage for 513.
        const std::size_t needed = s.vector().size();
        std::vector<double> storage(needed - 1, kPoison);
        // Measuring the size ran the vector form, which logs for the error script; clearing leaves
        // only what the span form reports.
        log.clear();
        EXPECT_EQ(s.into(storage), 0u) << s.what;
        for (const double v : storage) ASSERT_EQ(v, kPoison) << s.what;
        EXPECT_TRUE(
            log.contains(rt::LogKind::debug, std::string("Script ") + s.name + " failed: the storage holds " +
                                                 std::to_string(needed - 1) + " values, the result needs " +
                                                 std::to_string(needed)))
            << s.what;
    }
}

TEST_F(SampleStorageTest, TheErrorSampleFitsTwoValuesAfterItsMessage) {
    std::vector<double> storage(2, kPoison);
    EXPECT_EQ(errorScript.into(storage), 2u);
    EXPECT_TRUE(SameBits(storage, errorScript.vector()));
    // Two messages, one from each form: the span call and the vector call used for the comparison.
    EXPECT_EQ(
        log.count(rt::LogKind::debug,
                  "Script kaz_sample_create failed: Trying to generate sample for nonexisting animation"),
        2);
}

// Here 0 is a correct length and not a refusal, although storage that is too short returns 0 as
// well; a caller tells the two apart by its input or the log. The second call has only an index
// and id, so no bones to normalise.
TEST_F(SampleStorageTest, EmptyResultsWriteNothing) {
    std::vector<double> storage(4, kPoison);
    EXPECT_EQ(kaz_sample_blend({}, std::vector<double>{1, 2}, 0.5, storage), 0u);
    EXPECT_EQ(kaz_sample_blend_normalized(std::vector<double>{1, 2}, std::vector<double>{1, 2}, 0.5, storage),
              0u);
    EXPECT_EQ(kaz_sample_create_from_pose(std::vector<double>{}, storage), 0u);
    for (const double v : storage) EXPECT_EQ(v, kPoison);
}

}  // namespace
}  // namespace kaz_test
