#include <kaz/model/model_record.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <kaz/model/globals.h>
#include <kaz/runtime/id_table.h>

namespace {

// Records outlive their place in KAZ_modelList (a second kaz_init starts a new list), so they are
// kept here until unregistered. Ids are never used again, so the id is the record's place: a lookup
// (once per query) is a bounds test and two loads, and takes no lock, so a cast on one thread finds
// its record while another thread registers and unregisters others (see kaz/collision/cast_ray.h).
constinit rt::detail::IdTable<ModelRecord> g_records;

}  // namespace

void CollisionCastIndex::note_buffers(rt::Buffer triangleBuffer, rt::Buffer regionBuffer) {
    triangles = triangleBuffer;
    regions = regionBuffer;
    triangleChanges = rt::buffer_changes(triangleBuffer);
    regionChanges = rt::buffer_changes(regionBuffer);
}

bool CollisionCastIndex::made_from(rt::Buffer triangleBuffer, rt::Buffer regionBuffer) const {
    return made_from(triangleBuffer, rt::buffer_changes(triangleBuffer), regionBuffer,
                     rt::buffer_changes(regionBuffer));
}

int kaz__model_register() {
    auto record = std::make_unique<ModelRecord>();
    const int id = g_records.add(record);
    KAZ_modelList.push_back(id);
    return id;
}

ModelRecord* kaz_model_get(int model) {
    return g_records.get(model);
}

bool kaz__model_unregister(int model) {
    if (g_records.take(model) == nullptr) return false;
    std::erase(KAZ_modelList, model);
    return true;
}

int kaz__model_live_count() {
    return g_records.live();
}

int kaz__submodel_material(const ModelRecord& model, int submodel) {
    if (submodel < 0 || static_cast<std::size_t>(submodel) >= model.matInd.size()) return -1;
    const int row = model.matInd[static_cast<std::size_t>(submodel)];
    return row >= 0 && static_cast<std::size_t>(row) < model.material.size() ? row : -1;
}
