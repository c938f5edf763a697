/*
 * Names frame images by number and saves one only when its frame is in the chosen list.
 */
#include <algorithm>
#include <cstdio>

#include <kaz/runtime/game/backend.h>
#include <kaz/runtime/gpu/context.h>

namespace rt {

std::string screenshot_name(int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05d.png", frame);
    return name;
}

void save_screenshot_if_chosen(const std::vector<int>& shots, const std::string& directory, int frame) {
    if (std::find(shots.begin(), shots.end(), frame) == shots.end()) return;
    // An empty directory gets no slash, since one would turn the relative name into a path at the
    // root.
    const bool slash = directory.empty() || directory.back() == '/';
    gpu_save_frame_png(directory + (slash ? "" : "/") + screenshot_name(frame));
}

}  // namespace rt
