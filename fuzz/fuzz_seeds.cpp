// Writes the seed corpus of the model-file fuzzer: sound files of every shape the writer makes.
#include <cstdio>
#include <string>

#include "tools/model_writer/model_file_writer.h"
#include "tools/program_arguments/program_arguments.h"

using namespace kaz_writer;

namespace {

// Takes the model that full_model_file returns, derives variants from copies or chosen parts of
// it, and writes each one through the save lambda in main into the folder from the command line. A
// failed save does not stop the run, since the count of successes decides the exit status at the
// end.
constexpr const char* kUsage =
    "usage: kaz_fuzz_seeds CORPUS_FOLDER\n"
    "Writes the seeds of the model-file fuzzer, sound model files of every shape the writer makes,\n"
    "into CORPUS_FOLDER, which must exist.\n"
    "Exit status: 0 every seed written, 1 a seed not written (named above), 2 a wrong command line.\n"
    "  -h, --help  print this and exit\n";

}  // namespace

int main(int argc, char** argv) {
    int exitStatus = 0;
    const auto args = kaz_tools::program_arguments(
        argc, argv, {"kaz_fuzz_seeds", kUsage, 1, 1, "give one corpus folder"}, exitStatus);
    if (!args) return exitStatus;
    const std::string dir = args->front() + "/";
    int written = 0;
    const auto save = [&](const ModelFile& m, const char* name) {
        written += save_bytes(write_model_file(m).bytes, dir + name) ? 1 : 0;
    };

    const ModelFile full = full_model_file();
    save(full, "full-3.kaz");
    // A copy, so full stays unchanged for the variants below; the two files differ only in the
    // magic string.
    ModelFile four = full;
    four.magic = "BelunsModelFormat 4.0";
    save(four, "full-4.kaz");
    save(ModelFile{}, "empty.kaz");

    ModelFile compiled = full;
    compiled.compiledFlag = 1;
    for (FileTexture& t : compiled.textures) t.rect = {0.25f, 0.5f, 0.5f, 0.5f};
    // Added after the loop, so this texture keeps its default rect.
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
    // The number of save calls above; adding one without raising it makes a complete run return 1.
    return written == 7 ? 0 : 1;
}
