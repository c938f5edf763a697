// Casts on several threads while one other thread loads, optimizes and destroys other models, as
// kaz/collision/cast_ray.h allows: eight threads cast on one unpacked model and one thread on a model
// in the buffer form, and every answer, with the read positions the buffer form leaves, is checked
// against what the same cast gave before any other thread ran. What the other thread does is a table
// of cases. scripts/sanitize runs these under ThreadSanitizer as well.
//
// No kaz_init: a collision level loads without it, and it would open a GL context.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <kaz/collision/cast_ray.h>
#include <kaz/collision/collision_optimize.h>
#include <kaz/model/destroy.h>
#include <kaz/model/model_load.h>
#include <kaz/model/model_record.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/report.h>
#include "tests/collision/collision_fixture.h"
#include "tests/support/temp_dirs.h"
#include "tools/model_writer/model_file_writer.h"

namespace kaz_test {
namespace {

constexpr int kUnpackedCasters = 8;
constexpr double kLevelSize = 160;

struct Segment {
    double p[6];
};

// Segments over a level of kLevelSize units: short ones dropped onto it, long ones across it, some
// of either passing beside it.
std::vector<Segment> segments(std::uint32_t seed, int count) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> across(-0.1 * kLevelSize, 1.1 * kLevelSize), height(-5, 40),
        reach(-20, 20);
    std::vector<Segment> out;
    for (int i = 0; i < count; ++i) {
        const double x = across(rng), y = across(rng), z = height(rng);
        if (i % 4 == 0) {
            out.push_back({{x, y, z, across(rng), across(rng), height(rng)}});
        } else {
            out.push_back({{x, y, z, x + reach(rng), y + reach(rng), z - 45 + reach(rng)}});
        }
    }
    return out;
}

struct Answer {
    kaz::RealArray hit;
    // Where the buffer form leaves the read positions, both set to 0 before the cast.
    std::int64_t trianglePosition = -1, regionPosition = -1;
};

bool same(const Answer& a, const Answer& b) {
    return same_bits(a.hit, b.hit) && a.trianglePosition == b.trianglePosition &&
           a.regionPosition == b.regionPosition;
}

kaz::RealArray cast(int model, const Segment& s) {
    return kaz_collision_cast_ray(model, s.p[0], s.p[1], s.p[2], s.p[3], s.p[4], s.p[5]);
}

// The buffer form's cast, with the read positions it leaves; the buffers' handles are read from the
// record before the threads start.
struct BufferModel {
    int id = -1;
    rt::Buffer triangles, regions;

    Answer cast(const Segment& s) const {
        rt::buffer_seek(triangles, rt::buffer_seek_start, 0);
        rt::buffer_seek(regions, rt::buffer_seek_start, 0);
        Answer a{kaz_test::cast(id, s)};
        a.trianglePosition = rt::buffer_tell(triangles);
        a.regionPosition = rt::buffer_tell(regions);
        return a;
    }
};

// The level files the other thread loads: seeded levels of several sizes, collision data only.
constexpr int kOtherLevels = 4;
constexpr const char* kWholeModel = "Whole.kaz";
std::string other_level(int k) {
    return "Other" + std::to_string(k) + ".kaz";
}

// A seeded level's collision data in `file`, written to `path`.
void write_level(const std::string& path, std::uint32_t seed, int cells, int maxDepth, int perLeaf,
                 kaz_writer::ModelFile file = {}) {
    const CollisionData level = seeded_level_data(seed, cells, kLevelSize, maxDepth, perLeaf);
    ASSERT_EQ(level.error, "");
    file.colTriangles = level.triangles;
    file.colRegions = level.regions;
    ASSERT_TRUE(kaz_writer::save_bytes(kaz_writer::write_model_file(file).bytes, path));
}

// What the other thread does beside the casts, one round at a time. It checks what it can of its own
// models: a load gives a model with collision data, and its first cast the answer noted for its file.
class OtherWork {
  public:
    explicit OtherWork(const std::vector<kaz::RealArray>& firstHits) : firstHits_(firstHits) {}
    ~OtherWork() {
        for (const int id : held_) kaz_model_destroy(id);
    }

    int load(int round) {
        const int k = round % kOtherLevels;
        const int id = kaz_model_load(other_level(k));
        const ModelRecord* record = kaz_model_get(id);
        if (record == nullptr || !rt::buffer_exists(record->colTriBuffer)) {
            ++faults;
            return id;
        }
        if (!same_bits(cast(id, kProbe), firstHits_[static_cast<std::size_t>(k)])) ++faults;
        return id;
    }
    void load_and_destroy(int round) { kaz_model_destroy(load(round)); }
    // A model with every section but embedded textures, and the collision data of the first level.
    void load_whole_model_and_destroy(int) {
        const int id = kaz_model_load(kWholeModel);
        const ModelRecord* record = kaz_model_get(id);
        if (record == nullptr || record->damaged || record->vBuff.empty() || record->nodeList.empty() ||
            record->animationList.empty() || !same_bits(cast(id, kProbe), firstHits_[0])) {
            ++faults;
        }
        kaz_model_destroy(id);
    }
    void load_optimize_and_destroy(int round) {
        const int id = load(round);
        kaz_collision_optimize(id);
        if (!same_bits(cast(id, kProbe), firstHits_[static_cast<std::size_t>(round % kOtherLevels)]))
            ++faults;
        kaz_model_destroy(id);
    }
    // Up to 9 models are held; when full, one from the middle goes.
    void load_and_destroy_later(int round) {
        held_.push_back(load(round));
        if (round % 2 == 0) kaz_collision_optimize(held_.back());
        if (held_.size() < 9) return;
        const auto middle = held_.begin() + static_cast<std::ptrdiff_t>(round % 9);
        kaz_model_destroy(*middle);
        held_.erase(middle);
    }
    // Many records, so that the table of records grows far while the casts read it.
    void register_and_unregister(int) {
        for (int i = 0; i < 200; ++i) {
            held_.push_back(kaz__model_register());
            if (i % 2 == 1) {
                kaz__model_unregister(held_.front());
                held_.erase(held_.begin());
            }
        }
        while (held_.size() > 50) {
            kaz__model_unregister(held_.front());
            held_.erase(held_.begin());
        }
    }
    // Many buffers, made and deleted every way there is.
    void make_and_delete_buffers(int round) {
        for (int i = 0; i < 50; ++i) {
            const rt::Buffer made = rt::buffer_create(64 + i, rt::buffer_grow, 1);
            rt::buffer_write(made, rt::buffer_u32, round);
            const std::uint8_t bytes[4] = {1, 2, 3, 4};
            const rt::Buffer copied = rt::buffer_create_from_bytes(bytes);
            const rt::Buffer loaded = rt::buffer_load(other_level(i % kOtherLevels));
            if (!made.valid() || !copied.valid() || !loaded.valid()) ++faults;
            rt::buffer_delete(made);
            rt::buffer_delete(copied);
            if (rt::buffer_release_bytes(loaded) == nullptr) ++faults;
        }
    }

    // The first cast on each model it loads.
    static constexpr Segment kProbe{{40.5, 37.25, 60, 43, 38.5, -20}};
    int faults = 0;

  private:
    const std::vector<kaz::RealArray>& firstHits_;
    std::vector<int> held_;
};

struct Case {
    const char* name;
    int rounds;
    void (OtherWork::*round)(int);
};

const Case kCases[] = {
    {"LoadsAndDestroysLevels", 40, &OtherWork::load_and_destroy},
    {"LoadsOptimizesAndDestroysLevels", 30, &OtherWork::load_optimize_and_destroy},
    {"LoadsAndDestroysWholeModelsWithoutTextures", 30, &OtherWork::load_whole_model_and_destroy},
    {"HoldsLevelsAndDestroysThemOutOfOrder", 40, &OtherWork::load_and_destroy_later},
    {"RegistersAndUnregistersManyRecords", 120, &OtherWork::register_and_unregister},
    {"MakesAndDeletesManyBuffers", 120, &OtherWork::make_and_delete_buffers},
};

class CastBesideLoadsTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(write_level("Unpacked.kaz", 31, 20, 6, 6));
        ASSERT_NO_FATAL_FAILURE(write_level("Buffers.kaz", 32, 16, 5, 4));
        for (int k = 0; k < kOtherLevels; ++k)
            ASSERT_NO_FATAL_FAILURE(write_level(other_level(k), 40 + k, 4 + 3 * k, 3 + k, 4));
        kaz_writer::ModelFile whole = kaz_writer::full_model_file();
        whole.textures.clear();
        ASSERT_NO_FATAL_FAILURE(write_level(kWholeModel, 40, 4, 3, 4, whole));
    }

    TempDirs dirs;
};

TEST_P(CastBesideLoadsTest, EveryCastGivesItsAnswer) {
    const Case& c = GetParam();
    const int modelsBefore = kaz__model_live_count();
    const int buffersBefore = rt::buffer_live_count();
    const rt::LogCapture log;  // the loads' messages

    const int unpacked = kaz_model_load("Unpacked.kaz");
    ASSERT_NE(kaz_model_get(unpacked), nullptr);
    kaz_collision_optimize(unpacked);
    ASSERT_TRUE(kaz_model_get(unpacked)->colTriGrid) << "the model must be cast in the unpacked form";
    BufferModel buffers;
    buffers.id = kaz_model_load("Buffers.kaz");
    ASSERT_NE(kaz_model_get(buffers.id), nullptr);
    buffers.triangles = kaz_model_get(buffers.id)->colTriBuffer;
    buffers.regions = kaz_model_get(buffers.id)->colRegionBuffer;
    ASSERT_TRUE(rt::buffer_exists(buffers.triangles));

    // The answers, single-threaded.
    const std::vector<Segment> segs = segments(7, 600);
    std::vector<kaz::RealArray> unpackedAnswers;
    std::vector<Answer> bufferAnswers;
    int hits = 0;
    for (const Segment& s : segs) {
        unpackedAnswers.push_back(cast(unpacked, s));
        bufferAnswers.push_back(buffers.cast(s));
        hits += unpackedAnswers.back()[2] != s.p[5];
    }
    ASSERT_GT(hits, 300) << "most segments must hit the level";
    std::vector<kaz::RealArray> firstHits;
    for (int k = 0; k < kOtherLevels; ++k) {
        const int id = kaz_model_load(other_level(k));
        firstHits.push_back(cast(id, OtherWork::kProbe));
        kaz_model_destroy(id);
    }
    ASSERT_NE(firstHits[0][2], OtherWork::kProbe.p[5]) << "the probe must hit the levels";

    // Each caster casts every segment at least once, from its own first one, and goes on until the
    // other thread has done all its rounds, which it starts once every caster has cast.
    std::atomic<int> started{0};
    std::atomic<bool> otherDone{false};
    std::vector<long> casts(kUnpackedCasters + 1, 0), wrong(kUnpackedCasters + 1, 0);
    const auto caster = [&](int n, auto&& check) {
        const std::size_t count = segs.size();
        std::size_t i = static_cast<std::size_t>(n) * count / (kUnpackedCasters + 1);
        bool counted = false;
        for (std::size_t done = 0; done < count || !otherDone.load(); ++done, i = (i + 1) % count) {
            wrong[static_cast<std::size_t>(n)] += !check(i);
            ++casts[static_cast<std::size_t>(n)];
            if (!counted) {
                started.fetch_add(1);
                counted = true;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int n = 0; n < kUnpackedCasters; ++n) {
        threads.emplace_back(
            caster, n, [&](std::size_t i) { return same_bits(cast(unpacked, segs[i]), unpackedAnswers[i]); });
    }
    threads.emplace_back(caster, kUnpackedCasters,
                         [&](std::size_t i) { return same(buffers.cast(segs[i]), bufferAnswers[i]); });

    int faults = 0;
    {
        OtherWork other(firstHits);
        while (started.load() < kUnpackedCasters + 1) std::this_thread::yield();
        for (int round = 0; round < c.rounds; ++round) (other.*c.round)(round);
        otherDone.store(true);
        for (std::thread& t : threads) t.join();
        faults = other.faults;
    }

    EXPECT_EQ(faults, 0) << "the other thread's own models went wrong";
    EXPECT_FALSE(log.contains(rt::LogKind::error, "")) << "an error was reported";
    for (int n = 0; n <= kUnpackedCasters; ++n) {
        EXPECT_EQ(wrong[static_cast<std::size_t>(n)], 0)
            << (n < kUnpackedCasters ? "unpacked caster " + std::to_string(n) : std::string("buffer caster"))
            << ": wrong answers in " << casts[static_cast<std::size_t>(n)] << " casts";
        EXPECT_GE(casts[static_cast<std::size_t>(n)], static_cast<long>(segs.size()));
    }
    kaz_model_destroy(unpacked);
    kaz_model_destroy(buffers.id);
    EXPECT_EQ(kaz__model_live_count(), modelsBefore);
    EXPECT_EQ(rt::buffer_live_count(), buffersBefore);
}

INSTANTIATE_TEST_SUITE_P(OtherThread, CastBesideLoadsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kaz_test
