/*
 * Loads the listed data files one at a time, stops at the first that is not whole and builds a
 * message from the model record and the captured log. Each model is released before the next load.
 */
#include "demo/model_files_check.h"

#include <string_view>

#include <kaz/model/destroy.h>
#include <kaz/model/model_load.h>
#include <kaz/model/model_record.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/report.h>
#include "demo/data_files.h"

namespace demo {
namespace {

// Why the load failed: the reader's reason from its failure report (which names the model, as the
// caller does too), or the format it refused.
std::string reported_reason(const rt::LogCapture& log, const ModelRecord* model) {
    if (!model) return "it cannot be read";
    if (!model->loaded)
        return "it does not begin with \"BelunsModelFormat 3.0\" or \"BelunsModelFormat 4.0\"";
    const std::string_view failed = "Failed to load KAZ model ";
    for (const rt::LogEntry& entry : log.entries()) {
        if (entry.kind != rt::LogKind::debug || !entry.text.starts_with(failed)) continue;
        // The search starts after the prefix: "Failed to load KAZ model a.kaz: cut short" gives
        // "cut short".
        const std::size_t colon = entry.text.find(": ", failed.size());
        return colon == std::string::npos ? entry.text : entry.text.substr(colon + 2);
    }
    return "it is damaged";
}

}  // namespace

std::string model_file_problem(const std::string& folder) {
    for (const char* file : kDataFiles) {
        // A fresh capture for each file, so a reason cannot come from an earlier load.
        const rt::LogCapture log;
        const int id = kaz_model_load(file);
        const ModelRecord* model = kaz_model_get(id);
        const bool whole = model && model->loaded && !model->damaged;
        // Must come before the destroy below, since it reads the model's record.
        const std::string why = whole ? "" : reported_reason(log, model);
        if (model) kaz_model_destroy(id);
        kaz_texture_delete_unused();
        if (!whole)
            return "\"" + std::string(file) + "\" in the data folder \"" + folder +
                   "\" does not load: " + why;
    }
    return {};
}

}  // namespace demo
