// Freezing a model: every submodel's vertex buffer, and nothing for an id that names no model.
#include <kaz/model/freeze.h>

#include <kaz/model/destroy.h>
#include <kaz/runtime/gpu/vertex.h>
#include "tests/model/load_test_fixture.h"

namespace kaz_test {
namespace {

using FreezeTest = KazTest;

TEST_F(FreezeTest, FreezesEverySubmodel) {
    ModelFile file;
    for (int i = 0; i < 3; ++i)
        file.submodels.push_back({.vertices = triangle_bytes(2), .texture = "TexDefault"});
    const ModelRecord& record = load(file, "Three.kaz");
    ASSERT_EQ(record.vBuff.size(), 3u);
    for (const rt::VertexBuffer v : record.vBuff) EXPECT_FALSE(rt::vertex_is_frozen(v));
    EXPECT_EQ(kaz_model_freeze(lastId), 0);
    for (const rt::VertexBuffer v : record.vBuff) EXPECT_TRUE(rt::vertex_is_frozen(v));
    EXPECT_EQ(kaz_model_freeze(lastId), 0);  // twice is harmless
    kaz_model_destroy(lastId);
}

TEST_F(FreezeTest, FreezeOfNothingDoesNothing) {
    load(ModelFile{}, "Empty.kaz");
    EXPECT_EQ(kaz_model_freeze(lastId), 0);
    EXPECT_EQ(kaz_model_freeze(-1), 0);
    kaz_model_destroy(lastId);
}

}  // namespace
}  // namespace kaz_test
