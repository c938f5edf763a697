#pragma once
// Room definitions: what the runtime holds for a room before it is entered.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <kaz/runtime/game/instance.h>

namespace rt {

using InstanceFactory = std::function<std::unique_ptr<Instance>()>;

// An instance placed in a room: made, with its PreCreate and Create run, when the room starts.
struct PlacedInstance {
    int id = -1;
    double x = 0;
    double y = 0;
    double depth = 0;
    InstanceFactory make{};
};

struct RoomDef {
    std::string name{};
    int width = 1024;
    int height = 768;
    // Cleared to this colour (r + 256 g + 65536 b) before the Draw events.
    int background = 0;
    std::vector<PlacedInstance> instances{};
};

// The game: its rooms in room order (index 0 is entered first) and its starting speed.
struct GameDef {
    std::vector<RoomDef> rooms{};
    double speed = 30;
};

}  // namespace rt
