// Everything a load gives (the record, its vertex and collision bytes, the texture registry, the
// paths and the log), reduced to a digest per file, for the fixture files and for seeded random
// models, sound, truncated and with bytes changed. The digests were recorded from the reader that
// read files a byte at a time and copied vertex bytes through a zero-filled buffer: the faster reader
// must give the very same results.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <kaz/model/path.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/gpu/vertex.h>
#include "tests/model/load_test_fixture.h"

namespace {

using namespace kaz_test;

// FNV-1a over everything fed in; numbers by their bits, texts with their length.
class Digest {
  public:
    // Each byte is mixed into the running value before the multiplication, so the result depends
    // on the order of the bytes as well as on their values.
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ULL;
    }
    void number(double v) {
        // Hashing the bits keeps apart what == would not, such as 0.0 and -0.0, and gives a NaN a
        // definite value. Integers and flags come through here as doubles too, so true is fed in
        // as the eight bytes of 1.0.
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
        bytes(&bits, sizeof bits);
    }
    void text(std::string_view s) {
        // The length in front keeps neighbouring texts apart: "ab" and "c" would otherwise give
        // the same bytes as "a" and "bc".
        number(static_cast<double>(s.size()));
        bytes(s.data(), s.size());
    }
    // Takes a range whose elements convert to double. The count goes first, for the same reason as
    // with texts: a value that moves from one list to the next changes the digest.
    template <class Range>
    void numbers(const Range& values) {
        number(static_cast<double>(std::size(values)));
        for (const auto v : values) number(static_cast<double>(v));
    }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

void digest_buffer(Digest& d, rt::Buffer buffer) {
    // Fed in before the early return, so a missing buffer differs from an empty one: the first
    // adds a single 0, the second a 1, the size 0 and the read position.
    d.number(buffer.valid());
    if (!buffer.valid()) return;
    const auto bytes = rt::buffer_bytes(buffer);
    d.number(static_cast<double>(bytes.size()));
    d.bytes(bytes.data(), bytes.size());
    d.number(rt::buffer_tell(buffer));
}

void digest_vertex_buffer(Digest& d, rt::VertexBuffer vbuff) {
    d.number(rt::vertex_exists(vbuff));
    d.number(rt::vertex_get_number(vbuff));
    d.number(rt::vertex_is_frozen(vbuff));
    // The format goes in as a yes or no, so the digest does not depend on the number behind the
    // format handle.
    d.number(rt::vertex_get_format(vbuff) == KAZ_format);
    // The vertex bytes are reached through a temporary copy, which this function owns and deletes
    // after hashing it.
    const rt::Buffer bytes = rt::buffer_create_from_vertex_buffer(vbuff, rt::buffer_fixed, 1);
    digest_buffer(d, bytes);
    rt::buffer_delete(bytes);
}

void digest_path(Digest& d, int id) {
    const PathEntry* path = kaz__path_entry(id);
    // A path id without an entry adds a 0 and ends there, so a lost path shows up in the digest
    // instead of crashing the test.
    d.number(path != nullptr);
    if (path == nullptr) return;
    d.number(path->closed);
    d.number(path->length);
    for (const PathPoint& point : path->points) {
        d.numbers(point.matrix);
        d.number(point.position);
    }
}

// Feeds the record in a fixed order of fields. Adding, dropping or moving one changes the digests
// of the sound files, so the recorded numbers have to be taken again from a reader known to be
// right.
void digest_record(Digest& d, const ModelRecord& m) {
    d.number(m.loaded);
    d.number(m.damaged);
    d.text(m.name);
    d.number(m.compiledFlag);
    for (const MaterialRow& row : m.material) {
        d.text(row.name);
        for (const double v : {row.type, row.reflectivity, row.damping, row.celSteps, row.rimPower,
                               row.rimFactor, row.normalMapFactor, row.minSamples, row.maxSamples,
                               row.heightMapScale, row.outlineThickness, row.reflectionFactor})
            d.number(v);
        d.numbers(row.outlineColour);
        d.number(row.reflectionMap);
    }
    d.number(static_cast<double>(m.vBuff.size()));
    for (const rt::VertexBuffer vbuff : m.vBuff) digest_vertex_buffer(d, vbuff);
    d.numbers(m.Visible);
    d.numbers(m.matInd);
    d.numbers(m.texInd);
    d.numbers(m.nomInd);
    for (const auto& [key, name] : m.nodeTypeNames) {
        d.number(key);
        d.text(name);
    }
    d.numbers(m.nodeTypeNumbers);
    for (const NodeEntry& node : m.nodeList) {
        d.number(node.type);
        d.numbers(node.matrix);
        d.numbers(node.light);
        for (const NodeValue& value : node.propertyList) {
            // The index of the held alternative comes first. It separates values of different
            // kinds, and it is all that is recorded for a kind not handled below.
            d.number(static_cast<double>(value.index()));
            if (const double* number = std::get_if<double>(&value)) d.number(*number);
            if (const std::string* text = std::get_if<std::string>(&value)) d.text(*text);
            if (const PathId* path = std::get_if<PathId>(&value)) {
                d.number(path->id);
                // The id alone would not show a path loaded with wrong points, so the path's
                // contents are hashed along with it.
                digest_path(d, path->id);
            }
        }
    }
    d.numbers(m.lightIndexList);
    d.numbers(m.amCol);
    digest_buffer(d, m.colTriBuffer);
    digest_buffer(d, m.colRegionBuffer);
    // For the two collision structures the digest records whether they exist, not what they hold.
    d.number(m.colTriGrid != nullptr);
    d.number(m.colRegionList != nullptr);
    for (const BindBone& bone : m.bindPose) {
        d.numbers(bone.dq);
        d.number(bone.parent);
        d.number(bone.extra);
    }
    for (const AnimationEntry& animation : m.animationList) {
        d.text(animation.name);
        d.number(animation.grid.boneCount);
        d.numbers(animation.grid.time);
        for (const auto& value : animation.grid.values) d.numbers(value);
        // Just the number of samples goes in, not the samples themselves.
        d.number(static_cast<double>(animation.linearizedSamples.size()));
    }
}

void digest_registry(Digest& d) {
    for (const TextureEntry& entry : KAZ_textureList) {
        d.text(entry.name);
        for (const double v : {entry.flag, entry.uOffset, entry.vOffset, entry.uScale, entry.vScale})
            d.number(v);
        d.number(rt::sprite_exists(entry.sprite));
        // Pixels are read only when the sprite exists; the line above has already recorded whether
        // it does.
        if (rt::sprite_exists(entry.sprite)) d.numbers(rt::sprite_get_rgba(entry.sprite));
    }
    // The number of paths is enough here, since the paths that nodes refer to are hashed with the
    // record. It would show paths left over from a failed load.
    d.number(static_cast<double>(KAZ_pathList.size()));
}

// A model whose every section holds a random amount of random values, names drawn from a small set
// so that lookups sometimes match. Every draw is a statement of its own: the order in which a call's
// arguments are evaluated is the compiler's choice, and the model must be the same with any.
ModelFile random_model(std::mt19937& g) {
    // Gives 0 to n - 1, so n must be above 0.
    auto below = [&](int n) { return static_cast<int>(g() % static_cast<unsigned>(n)); };
    auto byte = [&] { return static_cast<std::uint8_t>(g()); };
    // Multiples of 1/64 from -15.625 to 15.625. A float holds them exactly, so no rounding enters
    // the digest on the way into the file.
    auto real = [&] { return static_cast<float>(static_cast<int>(g() % 2001) - 1000) / 64.0f; };
    const char* names[] = {"A", "B", "Page", "TexDefault", "NomDefault", ""};
    auto name = [&] { return std::string(names[below(6)]); };
    auto values = [&](int count) {
        std::vector<std::uint32_t> out(static_cast<std::size_t>(count));
        for (std::uint32_t& v : out) v = g();
        return out;
    };

    ModelFile m;
    // One model in ten gets the 2.0 magic; the others are split evenly between 3.0 and 4.0.
    m.magic = below(10) == 0 ? "BelunsModelFormat 2.0"
              : below(2)     ? "BelunsModelFormat 3.0"
                             : "BelunsModelFormat 4.0";
    m.compiledFlag = below(3) == 0 ? byte() : 0;
    // The count is drawn once, when the loop starts, and then counted down. Drawing it in the
    // condition would use up a number on each pass.
    for (int t = below(4); t > 0; --t) {
        const std::string textureName = name();
        const int width = below(4), height = below(3);
        // Width can be 0 to 3 and height 0 to 2, so textures without any pixel occur. The four
        // byte() calls stand inside braces, where C++ fixes the order from left to right, unlike
        // between the arguments of a call.
        FileTexture texture = solid_texture(textureName, width, height, {byte(), byte(), byte(), byte()});
        texture.flag = byte();
        texture.rect = {real(), real(), real(), real()};
        m.textures.push_back(texture);
    }
    for (int t = below(5); t > 0; --t) {
        // Several draws in one statement are fine here, because members in a braced initialiser
        // are evaluated in the order written. Reordering them would change the model for every
        // seed.
        m.materials.push_back(FileMaterial{.name = name(),
                                           .type = below(7),
                                           .reflectivity = byte(),
                                           .damping = byte(),
                                           .celSteps = byte(),
                                           .rimPower = byte(),
                                           .rimFactor = byte(),
                                           .normalMapFactor = byte(),
                                           .minSamples = byte(),
                                           .maxSamples = byte(),
                                           .heightMapScale = byte(),
                                           .outlineThickness = byte(),
                                           .outlineColour = {byte(), byte(), byte()},
                                           .reflectionMap = name(),
                                           .reflectionFactor = byte()});
    }
    for (int s = below(5); s > 0; --s) {
        FileSubmodel submodel{.material = name(), .texture = name(), .normalMap = name(), .visible = byte()};
        // Mostly whole vertices, sometimes a broken last one.
        const int bytes = below(3) == 0 ? below(400) : 44 * below(40);
        for (int b = 0; b < bytes; ++b) submodel.vertices.push_back(byte());
        for (int k = below(3); k > 0; --k) submodel.reservedGroups.push_back(values(below(3)));
        submodel.reservedValues = values(below(3));
        m.submodels.push_back(submodel);
    }
    for (int t = below(3); t > 0; --t)
        m.nodeTypes.push_back({.name = name(), .second = name(), .number = real()});
    for (int n = below(4); n > 0; --n) {
        FileNode node{
            .type = 4 * below(3),
            .frame = {{real(), real(), real()}, {real(), real(), real()}, {real(), real(), real()}}};
        node.hasLight = below(2) == 0;
        // The eight values are drawn even when the node has no light, so that choice does not
        // shift the random numbers used afterwards.
        for (float& v : node.light) v = real();
        for (int p = below(4); p > 0; --p) {
            switch (below(4)) {
                case 0:
                    node.properties.push_back(number_property(real()));
                    break;
                case 1:
                    node.properties.push_back(text_property(name()));
                    break;
                case 2: {
                    const int closed = byte() % 3;
                    std::vector<FileFrame> points(static_cast<std::size_t>(below(4)));
                    for (FileFrame& point : points) point.position = {real(), real(), real()};
                    node.properties.push_back(path_property(closed, points, below(3)));
                    break;
                }
                default:
                    // Types 3 to 7, beyond the number, text and path made above, and given no
                    // value.
                    node.properties.push_back(FileProperty{.type = 3 + below(5)});
            }
        }
        m.nodes.push_back(node);
    }
    m.ambient = {byte(), byte(), byte()};
    if (below(2) == 0) {
        // Between 48 and 192 bytes, that is one to four whole triangles. The regions get 0 to 76
        // bytes in steps of 4, so they may be empty beside existing triangles.
        m.colTriangles.resize(static_cast<std::size_t>(48 * (1 + below(4))));
        for (std::uint8_t& b : m.colTriangles) b = byte();
        m.colRegions.resize(static_cast<std::size_t>(4 * below(20)));
        for (std::uint8_t& b : m.colRegions) b = byte();
    }
    for (int b = below(4); b > 0; --b) {
        // Parents run from 0 to 4 while there are at most three bones, so some name no bone. Such
        // a file counts as damaged even before bytes are cut or changed.
        FileBone bone{.parent = below(5), .extra = byte()};
        for (float& v : bone.dq) v = real();
        m.bones.push_back(bone);
    }
    for (int a = below(3); a > 0; --a) {
        FileAnimation animation{.name = name()};
        for (int k = below(3); k > 0; --k) {
            FileKeyframe key{.time = real()};
            // Each keyframe needs one value for each bone, so the bones have to be complete before
            // the animations are made.
            for (std::size_t b = 0; b < m.bones.size(); ++b) {
                std::array<float, 8> value{};
                for (float& v : value) v = real();
                key.bones.push_back(value);
            }
            animation.keyframes.push_back(key);
        }
        m.animations.push_back(animation);
    }
    for (int e = below(2); e > 0; --e) {
        FileExtraEntry entry{.name = name()};
        // One group per submodel, possibly empty, which is why the extras come after the
        // submodels.
        for (std::size_t s = 0; s < m.submodels.size(); ++s) entry.perSubmodel.push_back(values(below(3)));
        m.extras.push_back(entry);
    }
    return m;
}

// Runs files through the loader and reduces each outcome to one number. digest_load sets the
// toolkit up, loads and hashes the record, the registry and the log; expect_digest then compares
// the sum with the recorded one or prints it.
class LoadFingerprintTest : public KazTest {
  protected:
    // Reports may name files in the test's temporary folders, whose names change from run to run.
    std::string without_folders(std::string text) const {
        for (const std::string& folder : {dirs.save(), dirs.working()}) {
            // The search goes on from the place just replaced, and the replacement contains no
            // folder name, so each pass leaves one occurrence fewer and the loop ends.
            for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
                text.replace(at, folder.size(), "<folder>/");
        }
        return text;
    }

    // Loads the bytes into a freshly set-up toolkit and digests what the load gave.
    void digest_load(Digest& d, const Bytes& bytes, const std::string& name) {
        // Empties the model and texture lists before each load. Texture indexes and the registry
        // would otherwise depend on which files were loaded earlier.
        kaz_init();
        // Comes after kaz_init, so the messages hashed below are those of writing and loading this
        // one file.
        log.clear();
        write_file(bytes, name);
        const int id = kaz_model_load(name);
        // Records whether an id was given, not its value.
        d.number(id >= 0);
        if (const ModelRecord* model = kaz_model_get(id)) digest_record(d, *model);
        digest_registry(d);
        for (const rt::LogEntry& entry : log.entries()) {
            d.number(static_cast<double>(entry.kind));
            d.text(without_folders(entry.text));
        }
    }

    // With KAZ_PRINT_LOAD_DIGESTS set, prints the digests instead of comparing them (to record them
    // from a reader whose results are known to be right).
    static void expect_digest(std::uint64_t digest, std::uint64_t expected, const std::string& what) {
        // The variable counts as set even when it is empty. In that case nothing is compared and
        // the tests pass whatever the digests are.
        if (std::getenv("KAZ_PRINT_LOAD_DIGESTS") != nullptr) {
            // Printed in the form of the tables below, with the suffix and a comma, ready to be
            // pasted in.
            std::printf("0x%016llxULL,  // %s\n", static_cast<unsigned long long>(digest), what.c_str());
            return;
        }
        EXPECT_EQ(digest, expected) << what;
    }
};

TEST_F(LoadFingerprintTest, FixtureFilesGiveTheRecordedResults) {
    ModelFile compiled = full_model_file();
    compiled.compiledFlag = 1;
    // Large blocks, neither of them whole vertices or whole triangles.
    ModelFile large = full_model_file();
    std::mt19937 g(7);
    // 1000003 is 22727 vertices of 44 bytes plus 15 bytes of an unfinished one.
    large.submodels[0].vertices.resize(1000003);
    for (std::uint8_t& b : large.submodels[0].vertices) b = static_cast<std::uint8_t>(g());
    // 240020 bytes are 5000 triangles of 48 bytes and 20 bytes more. resize fills just the added
    // part with 0x5a, so the triangles already in the file stay in front.
    large.colTriangles.resize(48 * 5000 + 20, 0x5a);
    // Compiled: frozen buffers that keep the file's bytes, and ones that take copies of theirs when
    // most of the file is something else (here its collision blocks).
    ModelFile compiledLarge = large;
    compiledLarge.compiledFlag = 1;
    // With the copy, two submodels bring about 2000000 vertex bytes against 240020 bytes of
    // triangles, so vertices make up most of this file.
    compiledLarge.submodels.push_back(compiledLarge.submodels[0]);
    ModelFile compiledMostlyCollision = compiledLarge;
    // Another 3000000 bytes of regions tip the balance: about 3240000 collision bytes against
    // 2000000 of vertices.
    compiledMostlyCollision.colRegions.resize(3000000, 0x33);
    const std::pair<ModelFile, std::uint64_t> cases[] = {
        {full_model_file(), 0x6f7d861e8872378bULL},
        {compiled, 0xf9f6d6a1f84ec33fULL},
        {large, 0x6f22dded1c45c2c6ULL},
        {compiledLarge, 0xa176d0f928738288ULL},
        {compiledMostlyCollision, 0x5889d1185b2fa9c8ULL},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Digest d;
        digest_load(d, write_model_file(cases[i].first).bytes, "Full.kaz");
        // The index in the message is the position in cases, so 3 stands for compiledLarge.
        expect_digest(d.value(), cases[i].second, "fixture " + std::to_string(i));
    }
}

// Per seed: the sound file, the file cut at a random length, and the file with four bytes changed.
TEST_F(LoadFingerprintTest, RandomAndDamagedModelsGiveTheRecordedResults) {
    // Entry n of the table belongs to seed n, so digests that are taken again must stay in printed
    // order.
    constexpr std::size_t kSeeds = 40;
    constexpr std::uint64_t kExpected[kSeeds] = {
        0x801b2bf7011370eaULL, 0x9adbd1c123916cb3ULL, 0x320acb4f7d9a1fccULL, 0xc61541e884072c83ULL,
        0xc5250af0f510ef12ULL, 0x734c9d07a615b5fcULL, 0x8c4d43c4abf30c9aULL, 0x141bcfb596350cefULL,
        0x92789727902b095cULL, 0xc5250af0f510ef12ULL, 0x590ac8e4e4d5753eULL, 0x3674a5b0b86c3ff4ULL,
        0x87fd3ced4cd12df6ULL, 0xa9e4f19a3bf5ba25ULL, 0x4a23c293486d7d8dULL, 0x0934ed347acabdf0ULL,
        0x39e77f079db519b2ULL, 0xf468532040044c83ULL, 0x6c0036fa55bd5e5eULL, 0x2c9273d10bd5ec90ULL,
        0xf53bbbe925e78bc7ULL, 0xfacdfd32b2f680c5ULL, 0x2f16f468b1bf0320ULL, 0xeaab29e3212d63efULL,
        0xec8ff56385b6f243ULL, 0x6b138ecf0b3bc5acULL, 0x7b3d37cea21efeeeULL, 0x094b8f5e101627ceULL,
        0x6981d6f47e19c271ULL, 0x6de59d0385925780ULL, 0xc8b5b233be53f775ULL, 0xc1c00ea7691b8475ULL,
        0xfcbbed5be2ff9a8dULL, 0xcba6416123a86a96ULL, 0xd59da53312987590ULL, 0x3e582340655bbdaeULL,
        0xc7e7cd3753b3f174ULL, 0x837259166265e16fULL, 0xe7984c704924bfe4ULL, 0x979b29a8b88656f2ULL,
    };
    for (std::size_t seed = 0; seed < kSeeds; ++seed) {
        // The standard fixes the sequence of mt19937 for a seed, so each library builds the same
        // model. The generator then also picks the cut and the changed bytes, so one draw more or
        // less in random_model alters those as well.
        std::mt19937 g(static_cast<unsigned>(seed));
        const Bytes sound = write_model_file(random_model(g)).bytes;
        Bytes cut = sound;
        // Any length from 0 to the full size can come up, so the cut may empty the file or leave
        // it whole.
        cut.resize(g() % (sound.size() + 1));
        Bytes changed = sound;
        for (int k = 0; k < 4; ++k) {
            // Positions start at 0, so the magic can be hit too, and the same byte may be chosen
            // twice.
            const std::size_t at = g() % changed.size();
            changed[at] = static_cast<std::uint8_t>(g());
        }
        // One digest runs through all three loads. A mismatch therefore names the seed but not
        // which of the three files caused it.
        Digest d;
        digest_load(d, sound, "Random.kaz");
        digest_load(d, cut, "Random.kaz");
        digest_load(d, changed, "Random.kaz");
        expect_digest(d.value(), kExpected[seed], "seed " + std::to_string(seed));
    }
}

}  // namespace
