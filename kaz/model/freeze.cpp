/*
 * Walks the model's vertex buffers and freezes each, leaving the record itself unchanged.
 */
#include <kaz/model/freeze.h>

#include <kaz/model/model_record.h>
#include <kaz/runtime/gpu/vertex.h>

int kaz_model_freeze(int model) {
    if (const ModelRecord* record = kaz_model_get(model)) {
        for (const rt::VertexBuffer vbuff : record->vBuff) rt::vertex_freeze(vbuff);
    }
    return 0;
}
