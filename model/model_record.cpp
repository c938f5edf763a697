/*
 * Owns the model records and hands out their ids. Registering puts a record in the store and its
 * id in KAZ_modelList; lookups use the store alone, so an id missing from the list still resolves
 * until it is unregistered.
 */
#include "model/model_record.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "model/globals.h"

namespace {

// Records outlive their place in KAZ_modelList (a second kaz_init starts a new list), so they are
// kept here, by id, until unregistered.
std::unordered_map<int, std::unique_ptr<ModelRecord>>& store() {
    static std::unordered_map<int, std::unique_ptr<ModelRecord>> records;
    return records;
}
// Only counts up, so an old id does not come to mean another model.
int nextModelId = 0;

}  // namespace

int kaz__model_register() {
    const int id = nextModelId++;
    store().emplace(id, std::make_unique<ModelRecord>());
    KAZ_modelList.push_back(id);
    return id;
}

ModelRecord* kaz_model_get(int model) {
    const auto found = store().find(model);
    return found == store().end() ? nullptr : found->second.get();
}

bool kaz__model_unregister(int model) {
    if (store().erase(model) == 0) return false;
    std::erase(KAZ_modelList, model);
    return true;
}

int kaz__model_live_count() {
    return static_cast<int>(store().size());
}

int kaz__submodel_material(const ModelRecord& model, int submodel) {
    if (submodel < 0 || static_cast<std::size_t>(submodel) >= model.matInd.size()) return -1;
    const int row = model.matInd[static_cast<std::size_t>(submodel)];
    // With 2 materials, a stored row of 2 gives -1, so any other result can index material.
    return row >= 0 && static_cast<std::size_t>(row) < model.material.size() ? row : -1;
}
