#include <kaz/model/model_record.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <kaz/model/globals.h>

namespace {

// Records outlive their place in KAZ_modelList (a second kaz_init starts a new list), so they are
// kept here until unregistered. Ids are never used again, so the id is the record's place: a lookup
// (once per query) is one bounds test.
struct Records {
    std::vector<std::unique_ptr<ModelRecord>> byId;
    int live = 0;
};
Records& store() {
    static Records records;
    return records;
}

}  // namespace

void CollisionCastIndex::note_buffers(rt::Buffer triangleBuffer, rt::Buffer regionBuffer) {
    triangles = triangleBuffer;
    regions = regionBuffer;
    triangleChanges = rt::buffer_changes(triangleBuffer);
    regionChanges = rt::buffer_changes(regionBuffer);
}

bool CollisionCastIndex::made_from(rt::Buffer triangleBuffer, rt::Buffer regionBuffer) const {
    return index && triangleBuffer == triangles && regionBuffer == regions &&
           rt::buffer_changes(triangleBuffer) == triangleChanges &&
           rt::buffer_changes(regionBuffer) == regionChanges;
}

int kaz__model_register() {
    Records& s = store();
    const int id = static_cast<int>(s.byId.size());
    s.byId.push_back(std::make_unique<ModelRecord>());
    ++s.live;
    KAZ_modelList.push_back(id);
    return id;
}

ModelRecord* kaz_model_get(int model) {
    const Records& s = store();
    if (model < 0 || static_cast<std::size_t>(model) >= s.byId.size()) return nullptr;
    return s.byId[static_cast<std::size_t>(model)].get();
}

bool kaz__model_unregister(int model) {
    Records& s = store();
    if (kaz_model_get(model) == nullptr) return false;
    s.byId[static_cast<std::size_t>(model)].reset();
    --s.live;
    std::erase(KAZ_modelList, model);
    return true;
}

int kaz__model_live_count() {
    return store().live;
}

int kaz__submodel_material(const ModelRecord& model, int submodel) {
    if (submodel < 0 || static_cast<std::size_t>(submodel) >= model.matInd.size()) return -1;
    const int row = model.matInd[static_cast<std::size_t>(submodel)];
    return row >= 0 && static_cast<std::size_t>(row) < model.material.size() ? row : -1;
}
