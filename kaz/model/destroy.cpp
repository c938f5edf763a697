/*
 * Frees what a model record refers to by handle (vertex buffers, paths, collision buffers), then
 * unregisters the record. The handles are read from the record, so unregistering comes last.
 */
#include <kaz/model/destroy.h>

#include <variant>

#include <kaz/model/model_record.h>
#include <kaz/model/path.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/gpu/vertex.h>
#include <kaz/runtime/report.h>

int kaz_model_destroy(int model) {
    ModelRecord* record = kaz_model_get(model);
    if (record == nullptr) return 0;
    if (record->loaded) {
        rt::show_debug_message("Destroying KAZ model " + record->name);
        for (const rt::VertexBuffer vbuff : record->vBuff) rt::vertex_delete_buffer(vbuff);
        for (const NodeEntry& node : record->nodeList) {
            for (const NodeValue& value : node.propertyList) {
                // A property value is a variant; the PathId alternative names a path kept outside
                // the record, which would outlive it otherwise.
                if (const PathId* path = std::get_if<PathId>(&value)) kaz_path_destroy(path->id);
            }
        }
        // Each on its own: a record holding only one of the pair must not leak it.
        if (record->colTriBuffer.valid()) rt::buffer_delete(record->colTriBuffer);
        if (record->colRegionBuffer.valid()) rt::buffer_delete(record->colRegionBuffer);
    }
    kaz__model_unregister(model);
    return 0;
}
