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

#include "model/path.h"
#include "runtime/gpu/texture.h"
#include "runtime/gpu/vertex.h"
#include "tests/model/load_test_fixture.h"

namespace {

using namespace kaz_test;

// FNV-1a over everything fed in; numbers by their bits, texts with their length.
class Digest {
  public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ULL;
    }
    void number(double v) {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
        bytes(&bits, sizeof bits);
    }
    void text(std::string_view s) {
        number(static_cast<double>(s.size()));
        bytes(s.data(), s.size());
    }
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
    d.number(rt::vertex_get_format(vbuff) == KAZ_format);
    const rt::Buffer bytes = rt::buffer_create_from_vertex_buffer(vbuff, rt::buffer_fixed, 1);
    digest_buffer(d, bytes);
    rt::buffer_delete(bytes);
}

void digest_path(Digest& d, int id) {
    const PathEntry* path = kaz__path_entry(id);
    d.number(path != nullptr);
    if (path == nullptr) return;
    d.number(path->closed);
    d.number(path->length);
    for (const PathPoint& point : path->points) {
        d.numbers(point.matrix);
        d.number(point.position);
    }
}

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
            d.number(static_cast<double>(value.index()));
            if (const double* number = std::get_if<double>(&value)) d.number(*number);
            if (const std::string* text = std::get_if<std::string>(&value)) d.text(*text);
            if (const PathId* path = std::get_if<PathId>(&value)) {
                d.number(path->id);
                digest_path(d, path->id);
            }
        }
    }
    d.numbers(m.lightIndexList);
    d.numbers(m.amCol);
    digest_buffer(d, m.colTriBuffer);
    digest_buffer(d, m.colRegionBuffer);
    d.number(m.colTriGrid.has_value());
    d.number(m.colRegionList.has_value());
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
        d.number(static_cast<double>(animation.linearizedSamples.size()));
    }
}

void digest_registry(Digest& d) {
    for (const TextureEntry& entry : KAZ_textureList) {
        d.text(entry.name);
        for (const double v : {entry.flag, entry.uOffset, entry.vOffset, entry.uScale, entry.vScale})
            d.number(v);
        d.number(rt::sprite_exists(entry.sprite));
        if (rt::sprite_exists(entry.sprite)) d.numbers(rt::sprite_get_rgba(entry.sprite));
    }
    d.number(static_cast<double>(KAZ_pathList.size()));
}

// A model whose every section holds a random amount of random values, names drawn from a small set
// so that lookups sometimes match.
ModelFile random_model(std::mt19937& g) {
    auto below = [&](int n) { return static_cast<int>(g() % static_cast<unsigned>(n)); };
    auto byte = [&] { return static_cast<std::uint8_t>(g()); };
    auto real = [&] { return static_cast<float>(static_cast<int>(g() % 2001) - 1000) / 64.0f; };
    const char* names[] = {"A", "B", "Page", "TexDefault", "NomDefault", ""};
    auto name = [&] { return std::string(names[below(6)]); };

    ModelFile m;
    m.magic = below(10) == 0 ? "BelunsModelFormat 2.0"
              : below(2)     ? "BelunsModelFormat 3.0"
                             : "BelunsModelFormat 4.0";
    m.compiledFlag = below(3) == 0 ? byte() : 0;
    for (int t = below(4); t > 0; --t) {
        FileTexture texture = solid_texture(name(), below(4), below(3), {byte(), byte(), byte(), byte()});
        texture.flag = byte();
        texture.rect = {real(), real(), real(), real()};
        m.textures.push_back(texture);
    }
    for (int t = below(5); t > 0; --t) {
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
        for (int k = below(3); k > 0; --k)
            submodel.reservedGroups.push_back(std::vector<std::uint32_t>(below(3), g()));
        submodel.reservedValues.resize(static_cast<std::size_t>(below(3)), g());
        m.submodels.push_back(submodel);
    }
    for (int t = below(3); t > 0; --t)
        m.nodeTypes.push_back({.name = name(), .second = name(), .number = real()});
    for (int n = below(4); n > 0; --n) {
        FileNode node{
            .type = 4 * below(3),
            .frame = {{real(), real(), real()}, {real(), real(), real()}, {real(), real(), real()}}};
        node.hasLight = below(2) == 0;
        for (float& v : node.light) v = real();
        for (int p = below(4); p > 0; --p) {
            switch (below(4)) {
                case 0:
                    node.properties.push_back(number_property(real()));
                    break;
                case 1:
                    node.properties.push_back(text_property(name()));
                    break;
                case 2:
                    node.properties.push_back(
                        path_property(byte() % 3,
                                      std::vector<FileFrame>(static_cast<std::size_t>(below(4)),
                                                             FileFrame{.position = {real(), real(), real()}}),
                                      below(3)));
                    break;
                default:
                    node.properties.push_back(FileProperty{.type = 3 + below(5)});
            }
        }
        m.nodes.push_back(node);
    }
    m.ambient = {byte(), byte(), byte()};
    if (below(2) == 0) {
        m.colTriangles.resize(static_cast<std::size_t>(48 * (1 + below(4))));
        for (std::uint8_t& b : m.colTriangles) b = byte();
        m.colRegions.resize(static_cast<std::size_t>(4 * below(20)));
        for (std::uint8_t& b : m.colRegions) b = byte();
    }
    for (int b = below(4); b > 0; --b) {
        FileBone bone{.parent = below(5), .extra = byte()};
        for (float& v : bone.dq) v = real();
        m.bones.push_back(bone);
    }
    for (int a = below(3); a > 0; --a) {
        FileAnimation animation{.name = name()};
        for (int k = below(3); k > 0; --k) {
            FileKeyframe key{.time = real()};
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
        for (std::size_t s = 0; s < m.submodels.size(); ++s)
            entry.perSubmodel.push_back(std::vector<std::uint32_t>(below(3), g()));
        m.extras.push_back(entry);
    }
    return m;
}

class LoadFingerprintTest : public KazTest {
  protected:
    // Reports may name files in the test's temporary folders, whose names change from run to run.
    std::string without_folders(std::string text) const {
        for (const std::string& folder : {dirs.save(), dirs.working()}) {
            for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
                text.replace(at, folder.size(), "<folder>/");
        }
        return text;
    }

    // Loads the bytes into a freshly set-up toolkit and digests what the load gave.
    void digest_load(Digest& d, const Bytes& bytes, const std::string& name) {
        kaz_init();
        log.clear();
        write_file(bytes, name);
        const int id = kaz_model_load(name);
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
        if (std::getenv("KAZ_PRINT_LOAD_DIGESTS") != nullptr) {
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
    large.submodels[0].vertices.resize(1000003);
    for (std::uint8_t& b : large.submodels[0].vertices) b = static_cast<std::uint8_t>(g());
    large.colTriangles.resize(48 * 5000 + 20, 0x5a);
    // Compiled: frozen buffers that keep the file's bytes, and ones that take copies of theirs when
    // most of the file is something else (here its collision blocks).
    ModelFile compiledLarge = large;
    compiledLarge.compiledFlag = 1;
    compiledLarge.submodels.push_back(compiledLarge.submodels[0]);
    ModelFile compiledMostlyCollision = compiledLarge;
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
        expect_digest(d.value(), cases[i].second, "fixture " + std::to_string(i));
    }
}

// Per seed: the sound file, the file cut at a random length, and the file with four bytes changed.
TEST_F(LoadFingerprintTest, RandomAndDamagedModelsGiveTheRecordedResults) {
    constexpr std::size_t kSeeds = 40;
    constexpr std::uint64_t kExpected[kSeeds] = {
        0xdf1a5415ea0f0c09ULL, 0x5916174a617c737dULL, 0xe70d762c237eb391ULL, 0x7c2a3659b182b6aaULL,
        0xf6a6b74b4d73eaa6ULL, 0xce87dcb96219211fULL, 0xc5250af0f510ef12ULL, 0xf290f42f626f6cdaULL,
        0x8fad15964b45cf5dULL, 0xc5250af0f510ef12ULL, 0x99ac5b94bc0e09d9ULL, 0xbf649b44936ce84fULL,
        0xe84f567722ab719cULL, 0x0a124952abce6b77ULL, 0xc83134d212b16ddeULL, 0x181c01b614ad850bULL,
        0xb43ef741750b2778ULL, 0xea828628b907cfeaULL, 0x9ed7967b9cfb57e2ULL, 0xd8b4556e3897284fULL,
        0xa8bc64b5eea7e693ULL, 0x8eb5fd59b850ce38ULL, 0x48991d4087395e4bULL, 0x69d2de2b0fc132deULL,
        0xfc57ca09341597a2ULL, 0x2b4e8c9515a792b7ULL, 0x4d50d8e66757a48dULL, 0xb4cbc5a8b7c21310ULL,
        0x7f5c7eeeb58ae90aULL, 0xe29810d3daa2650dULL, 0x920bf1a1368c30e6ULL, 0xae59a113a726589fULL,
        0xadee18e9e4885631ULL, 0x0835d3fe5d9b21deULL, 0xcc4a996604684da7ULL, 0x2d2dca5fc6e25954ULL,
        0xbc2d479a384e023bULL, 0x5b42b9ad5497cf14ULL, 0xf24209c502f26f49ULL, 0xbe562e905cd84ff1ULL,
    };
    for (std::size_t seed = 0; seed < kSeeds; ++seed) {
        std::mt19937 g(static_cast<unsigned>(seed));
        const Bytes sound = write_model_file(random_model(g)).bytes;
        Bytes cut = sound;
        cut.resize(g() % (sound.size() + 1));
        Bytes changed = sound;
        for (int k = 0; k < 4; ++k) changed[g() % changed.size()] = static_cast<std::uint8_t>(g());
        Digest d;
        digest_load(d, sound, "Random.kaz");
        digest_load(d, cut, "Random.kaz");
        digest_load(d, changed, "Random.kaz");
        expect_digest(d.value(), kExpected[seed], "seed " + std::to_string(seed));
    }
}

}  // namespace
