#pragma once
// Whether every model file the demo rooms load loads whole, checked before the game starts: a file
// that is cut short or is not a model at all would otherwise leave its room drawing an empty or
// partial model, reporting the same error every frame.
#include <string>

namespace demo {

// Empty when every file of kDataFiles (demo/data_files.h) loads from the working directory, which is
// `folder`, as the rooms load it: undamaged and in a format version the reader takes. Otherwise names
// the first that does not, the folder and why. Needs kaz_init and a GPU context (a load makes sprites
// and vertex buffers); destroys each model again, and keeps what the loads report out of the log.
std::string model_file_problem(const std::string& folder);

}  // namespace demo
