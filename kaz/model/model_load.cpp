/*
 * Turns a model file into a registered record: it finds the file, reads the header, runs the
 * section readers in a fixed order and then settles who owns the file's bytes. The reader and the
 * record are shared by all sections through one context. The outcome is judged only at the end,
 * from the marks the reader gathered, so a damaged file still yields an id.
 */
#include <kaz/model/model_load.h>

#include <memory>
#include <string>

#include <kaz/model/load_sections.h>
#include <kaz/model/model_file_reader.h>
#include <kaz/model/model_record.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/files.h>
#include <kaz/runtime/gpu/vertex.h>
#include <kaz/runtime/numeric.h>
#include <kaz/runtime/report.h>

namespace {

bool accepted_magic(const std::string& magic) {
    return magic == "BelunsModelFormat 3.0" || magic == "BelunsModelFormat 4.0";
}

void read_sections(LoadContext& load) {
    using Reader = void (*)(LoadContext&);
    // The order matters: materials and submodels look up textures by registered name, and
    // submodels match their material against rows already read.
    static constexpr Reader kReaders[] = {kaz__load_textures,   kaz__load_materials, kaz__load_submodels,
                                          kaz__load_nodes,      kaz__load_collision, kaz__load_rig,
                                          kaz__load_animations, kaz__load_extra};
    for (const Reader reader : kReaders) {
        if (load.file.stopped()) return;
        reader(load);
    }
}

// The vertex buffers share the file's bytes when those are mostly theirs; when they are not (large
// embedded textures or collision blocks), the buffers take copies, so that the rest of the file is not
// kept for them. The file buffer goes either way.
void hand_over_file(rt::Buffer buffer, const std::shared_ptr<std::shared_ptr<const std::uint8_t>>& fileBytes,
                    const ModelRecord& model) {
    // The caller's own pointer counts as 1 and is passed by reference so as not to add to it; a
    // higher count means vertex buffers share the bytes. The LoadContext holds a copy too, so it
    // must be gone before this call.
    if (fileBytes.use_count() > 1) {
        std::size_t shared = 0;
        for (const rt::VertexBuffer vbuff : model.vBuff)
            shared += static_cast<std::size_t>(rt::vertex_get_buffer_size(vbuff));
        // In a 100-byte file, 40 shared bytes give 80 < 100 and the buffers take copies; with 50
        // they go on sharing.
        if (2 * shared < static_cast<std::size_t>(rt::buffer_get_size(buffer))) {
            for (const rt::VertexBuffer vbuff : model.vBuff) rt::vertex_unshare(vbuff);
        }
    }
    // Counted again, since unsharing may have let go of the last holder. The buffers hold the
    // outer pointer, empty until now, so filling it once reaches them all.
    if (fileBytes.use_count() > 1) {
        *fileBytes = rt::buffer_release_bytes(buffer);
    } else {
        rt::buffer_delete(buffer);
    }
}

void report_failure(ModelRecord& model, const std::string& requestedName, const std::string& reason) {
    model.damaged = true;
    rt::show_debug_message("Failed to load KAZ model " + requestedName + ": " + reason);
}

}  // namespace

int kaz_model_load(std::string_view path) {
    const std::string requestedName = rt::filename_name(path);
    std::string fileName = rt::game_save_id() + "KAZ compiled models\\" + requestedName;
    rt::show_debug_message("Attempting to load KAZ model " + requestedName);
    rt::clipboard_set_text(rt::game_save_id());
    if (!rt::file_exists(fileName)) fileName = std::string(path);
    if (!rt::file_exists(fileName)) return -1;
    const std::string modelName = rt::filename_name(fileName);

    // Past the format's 32-bit offsets the file could only be misread: refused before it is read.
    if (rt::file_size(fileName) > ModelFileReader::kMaxFileBytes) {
        // An oversized file still gets a record and an id, marked both loaded and damaged, rather
        // than -1.
        const int id = kaz__model_register();
        ModelRecord& model = *kaz_model_get(id);
        model.loaded = true;
        model.name = modelName;
        report_failure(model, requestedName, "the file is larger than the 4 GiB the reader supports");
        return id;
    }

    const rt::Buffer buffer = rt::buffer_load(fileName);
    if (!buffer.valid()) return -1;  // present but unreadable (a folder, no permission)
    ModelFileReader file(buffer);
    const auto fileBytes = std::make_shared<std::shared_ptr<const std::uint8_t>>();

    const std::string magic = file.read_string();
    std::array<double, 8> offsets{};
    // The offsets lie in the file in the order of Section, whose values index this array;
    // reordering that enum would send readers to the wrong sections.
    for (double& offset : offsets) offset = file.read(rt::buffer_u32);
    file.read(rt::buffer_u32);  // two reserved words
    file.read(rt::buffer_u32);

    const int id = kaz__model_register();
    ModelRecord& model = *kaz_model_get(id);

    const bool accepted = accepted_magic(magic);
    bool needsGpu = false;
    if (!accepted) {
        rt::show_message("This model was made with an unsupported version of the KAZ format.");
    } else {
        model.loaded = true;
        model.name = modelName;
        model.compiledFlag = file.read(rt::buffer_u8);
        // The submodel count is the byte right after the compiled flag and is read while the
        // context is built, so no other read may come between the two.
        LoadContext load{.file = file,
                         .model = model,
                         .modelName = modelName,
                         .compiled = rt::truthy(model.compiledFlag),
                         .submodelCount = static_cast<int>(file.read(rt::buffer_u8)),
                         .offsets = offsets,
                         .fileBytes = fileBytes};
        read_sections(load);
        needsGpu = load.needsGpu;
    }
    // Runs for an unsupported file too, as nothing else frees the buffer. From here on the reader
    // may be asked for its marks and reason, but not to read.
    hand_over_file(buffer, fileBytes, model);

    if (needsGpu) {
        // The reader stopped in the texture section, which comes first: nothing else was made.
        kaz__model_unregister(id);
        rt::show_debug_message("Failed to load KAZ model " + requestedName + ": " + file.reason());
        return -1;
    }

    if (accepted) {
        // Also catches overruns and refusals, which did not keep the later sections from being
        // read.
        if (file.failed()) {
            report_failure(model, requestedName, file.reason());
        } else {
            rt::show_debug_message("Successfully loaded KAZ model " + requestedName);
        }
    }
    return id;
}
