// Files past 2 GiB, made sparse by truncate (they take no disk): a valid model padded past 2 GiB loads
// as it does unpadded, and what is past what the reader supports (a block of 2 GiB, a file past
// 4 GiB) is refused as damaged. The two files under 4 GiB are read into memory whole, 2 GiB each, one
// after the other; the one past 4 GiB is refused before it is read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>

#include <kaz/runtime/buffer.h>
#include <kaz/runtime/gpu/vertex.h>
#include "tests/model/load_test_fixture.h"

namespace {

using namespace kaz_test;
using LoadLargeTest = KazTest;

constexpr std::int64_t k2GiB = std::int64_t{1} << 31;

std::vector<std::uint8_t> bytes_of(rt::Buffer b) {
    const auto span = rt::buffer_bytes(b);
    return {span.begin(), span.end()};
}

std::vector<std::uint8_t> vertex_bytes_of(rt::VertexBuffer v) {
    const rt::Buffer b = rt::buffer_create_from_vertex_buffer(v, rt::buffer_fixed, 1);
    auto bytes = bytes_of(b);
    rt::buffer_delete(b);
    return bytes;
}

// Everything the reader fills, but the sprites (each load registers its own under the same names).
void expect_same_model(const ModelRecord& a, const ModelRecord& b) {
    ASSERT_EQ(a.material.size(), b.material.size());
    for (std::size_t i = 0; i < a.material.size(); ++i) {
        EXPECT_EQ(a.material[i].name, b.material[i].name);
        EXPECT_EQ(a.material[i].type, b.material[i].type);
        EXPECT_EQ(a.material[i].reflectionMap, b.material[i].reflectionMap);
    }
    ASSERT_EQ(a.vBuff.size(), b.vBuff.size());
    for (std::size_t i = 0; i < a.vBuff.size(); ++i)
        EXPECT_EQ(vertex_bytes_of(a.vBuff[i]), vertex_bytes_of(b.vBuff[i]));
    EXPECT_EQ(a.Visible, b.Visible);
    EXPECT_EQ(a.matInd, b.matInd);
    EXPECT_EQ(a.texInd, b.texInd);
    EXPECT_EQ(a.nomInd, b.nomInd);
    EXPECT_EQ(a.nodeTypeNames, b.nodeTypeNames);
    ASSERT_EQ(a.nodeList.size(), b.nodeList.size());
    for (std::size_t n = 0; n < a.nodeList.size(); ++n) {
        EXPECT_EQ(a.nodeList[n].type, b.nodeList[n].type);
        EXPECT_EQ(a.nodeList[n].matrix, b.nodeList[n].matrix);
        EXPECT_EQ(a.nodeList[n].light, b.nodeList[n].light);
        EXPECT_EQ(a.nodeList[n].propertyList.size(), b.nodeList[n].propertyList.size());
    }
    EXPECT_EQ(a.lightIndexList, b.lightIndexList);
    EXPECT_EQ(a.amCol, b.amCol);
    EXPECT_EQ(bytes_of(a.colTriBuffer), bytes_of(b.colTriBuffer));
    EXPECT_EQ(bytes_of(a.colRegionBuffer), bytes_of(b.colRegionBuffer));
    ASSERT_EQ(a.bindPose.size(), b.bindPose.size());
    for (std::size_t i = 0; i < a.bindPose.size(); ++i) EXPECT_EQ(a.bindPose[i].dq, b.bindPose[i].dq);
    ASSERT_EQ(a.animationList.size(), b.animationList.size());
    for (std::size_t i = 0; i < a.animationList.size(); ++i) {
        EXPECT_EQ(a.animationList[i].name, b.animationList[i].name);
        EXPECT_EQ(a.animationList[i].grid.time, b.animationList[i].grid.time);
        EXPECT_EQ(a.animationList[i].grid.values, b.animationList[i].grid.values);
    }
}

TEST_F(LoadLargeTest, PastTwoGiBAModelLoadsWholeOrIsRefusedAsDamaged) {
    const WrittenFile plain = write_model_file(full_model_file());
    ASSERT_FALSE(load_bytes(plain.bytes, "Plain.kaz").damaged);
    const ModelRecord& reference = *kaz_model_get(lastId);

    Bytes bigBlock = plain.bytes;  // collision triangles of 2 GiB: they fit in the file, not in a block
    poke_u32(bigBlock, plain.offset(FileSection::collision), static_cast<std::uint32_t>(k2GiB));
    struct Case {
        const char* what;
        const Bytes& bytes;
        std::int64_t size;
        const char* failure;  // nullptr: it loads
    };
    const Case cases[] = {
        {"a valid model padded past 2 GiB", plain.bytes, k2GiB + 4096, nullptr},
        {"a block of 2 GiB", bigBlock, k2GiB + (1 << 20),
         "the collision triangles does not fit in the 2 GiB the reader supports for one block"},
        {"a file past 4 GiB", plain.bytes, 2 * k2GiB + 1,
         "the file is larger than the 4 GiB the reader supports"},
    };
    for (const Case& c : cases) {
        write_file(c.bytes, "Large.kaz");
        ASSERT_EQ(::truncate((dirs.working() + "Large.kaz").c_str(), c.size), 0) << c.what;
        log.clear();
        const int id = kaz_model_load("Large.kaz");
        const ModelRecord* model = kaz_model_get(id);
        ASSERT_NE(model, nullptr) << c.what;
        if (c.failure == nullptr) {
            EXPECT_FALSE(model->damaged) << c.what;
            EXPECT_TRUE(log.contains(rt::LogKind::debug, "Successfully loaded KAZ model Large.kaz"))
                << c.what;
            expect_same_model(*model, reference);
        } else {
            EXPECT_TRUE(model->damaged) << c.what;
            EXPECT_EQ(log.count(rt::LogKind::debug,
                                std::string("Failed to load KAZ model Large.kaz: ") + c.failure),
                      1)
                << c.what;
        }
        EXPECT_FALSE(log.contains(rt::LogKind::error, "outside the buffer")) << c.what;
    }
}

}  // namespace
