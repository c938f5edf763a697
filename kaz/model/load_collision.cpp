// The collision section: the triangle block and the region block, each copied byte for byte.
#include <kaz/collision/data/cast_index.h>
#include <kaz/model/load_sections.h>

namespace {

// A byte-for-byte copy of the next block, or an empty owner when it does not fit.
rt::Owned<rt::Buffer> read_block(ModelFileReader& file, double bytes, const char* what) {
    if (!file.require(bytes, what)) return {};
    // Copied in one step, not zero-filled first.
    rt::Owned<rt::Buffer> block(rt::buffer_create_from_bytes(
        rt::buffer_read_bytes(file.buffer())
            .subspan(static_cast<std::size_t>(file.tell()), static_cast<std::size_t>(bytes)),
        rt::buffer_fixed));
    file.skip(bytes, what);
    return block;
}

}  // namespace

void kaz__index_collision_buffers(ModelRecord& model) {
    CollisionCastIndex& cast = model.castIndex;
    cast = {};
    cast.index =
        kaz_collision::build_cast_index(kaz_collision::BufferView(model.colTriBuffer, model.colRegionBuffer));
    cast.note_buffers(model.colTriBuffer, model.colRegionBuffer);
}

void kaz__load_collision(LoadContext& load) {
    ModelFileReader& file = load.file;
    file.seek(load.offset(Section::collision));
    const double triangleBytes = file.read(rt::buffer_u32);
    if (triangleBytes > 0) {
        rt::Owned<rt::Buffer> triangles = read_block(file, triangleBytes, "the collision triangles");
        if (!triangles.valid()) return;
        const double regionBytes = file.read(rt::buffer_u32);
        rt::Owned<rt::Buffer> regions = read_block(file, regionBytes, "the collision regions");
        // Both buffers or neither.
        if (!regions.valid()) return;
        load.model.colTriBuffer = triangles.release();
        load.model.colRegionBuffer = regions.release();
        kaz__index_collision_buffers(load.model);
    }
    load.model.colTriGrid.reset();
    load.model.colRegionList.reset();
}
