// Writes the seed corpus of the model-file fuzzer: sound files of every shape the writer makes.
#include <cstdio>
#include <string>

#include "fuzz/seed_folder.h"
#include "tools/model_writer/model_file_writer.h"

using namespace kaz_writer;

int main(int argc, char** argv) {
    int exitStatus = 0;
    const auto folder = kaz_fuzz::seed_folder(argc, argv,
                                              "Writes the model-file fuzzer's seeds, sound model files of "
                                              "every shape the writer makes, into\nCORPUS_FOLDER.",
                                              exitStatus);
    if (!folder) return exitStatus;
    const std::string& dir = *folder;
    int written = 0;
    const auto save = [&](const ModelFile& m, const char* name) {
        written += save_bytes(write_model_file(m).bytes, dir + name) ? 1 : 0;
    };

    const ModelFile full = full_model_file();
    save(full, "full-3.kaz");
    ModelFile four = full;
    four.magic = "BelunsModelFormat 4.0";
    save(four, "full-4.kaz");
    save(ModelFile{}, "empty.kaz");

    ModelFile compiled = full;
    compiled.compiledFlag = 1;
    for (FileTexture& t : compiled.textures) t.rect = {0.25f, 0.5f, 0.5f, 0.5f};
    compiled.textures.push_back(FileTexture{.name = "Page"});
    save(compiled, "compiled.kaz");

    ModelFile nodesOnly;
    nodesOnly.nodeTypes = full.nodeTypes;
    nodesOnly.nodes = full.nodes;
    save(nodesOnly, "nodes.kaz");

    ModelFile rigOnly;
    rigOnly.bones = full.bones;
    rigOnly.animations = full.animations;
    save(rigOnly, "rig.kaz");

    ModelFile refused = full;
    refused.magic = "BelunsModelFormat 2.0";
    save(refused, "refused.kaz");

    std::printf("%d seed files in %s\n", written, dir.c_str());
    return written == 7 ? 0 : 1;
}
