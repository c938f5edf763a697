#pragma once
// The model files of the demonstration game, generated in code: every room's models, textures,
// nodes, paths, lights, collision data, skeletons and animations.
#include <string>
#include <vector>

#include "tools/model_writer/model_file_writer.h"

namespace kaz_content {

struct ContentFile {
    std::string path;  // relative to the data folder, e.g. "Demo 4/Dragon.kaz"
    kaz_writer::ModelFile model;
};

// Each demo room's files.
std::vector<ContentFile> demo1_files();
std::vector<ContentFile> demo2_files();
std::vector<ContentFile> demo3_files();
std::vector<ContentFile> demo4_files();
std::vector<ContentFile> demo5_files();
std::vector<ContentFile> demo6_files();
// All of them, in demo order.
std::vector<ContentFile> all_files();

// Writes every file under `folder` (made with its "Demo N" subfolders when missing). Nothing is
// written elsewhere. False, with a message in `error`, when a file cannot be built or written.
bool write_content(const std::string& folder, std::string& error);

}  // namespace kaz_content
