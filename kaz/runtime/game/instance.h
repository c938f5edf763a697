#pragma once
// An instance of a game object. Each object is a C++ class deriving from Instance; its instance
// variables are members and its events the virtual methods below (an event it does not override does
// nothing). The frame loop (game.h) calls them in the runtime's order.
#include <string_view>

namespace rt {

class Instance {
  public:
    virtual ~Instance() = default;
    Instance() = default;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // The object's name, for messages and tests.
    virtual std::string_view object_name() const = 0;

    virtual void pre_create() {}
    virtual void create() {}
    virtual void room_start() {}
    virtual void begin_step() {}
    // Once per key that went down since the last frame, in ascending key order (keys.h).
    virtual void key_press(int /*key*/) {}
    virtual void step() {}
    virtual void end_step() {}
    virtual void draw() {}
    virtual void draw_gui() {}
    virtual void room_end() {}

    // Built-in variables.
    double x = 0;
    double y = 0;
    double depth = 0;
    bool visible = true;
    // A persistent instance is carried into every room it goes to; its Create never runs again.
    bool persistent = false;
    // The instance id, given when it is made (placed instances: the room's id for it).
    int id = -1;
};

}  // namespace rt
