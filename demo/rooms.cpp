/*
 * Builds the game's room table, in which a room's position in the list is its number. The order of
 * the pushes must therefore match the rm_ constants, which the key handling uses to pick a room.
 */
#include "demo/rooms.h"

#include "demo/demo1.h"
#include "demo/demo2.h"
#include "demo/demo3.h"
#include "demo/demo4.h"
#include "demo/demo5.h"
#include "demo/demo6.h"
#include "demo/system_object.h"

namespace {

template <class T>
rt::RoomDef room_with(const char* name, int id, double y = 0) {
    rt::RoomDef room;
    room.name = name;
    room.width = 1024;
    room.height = 768;
    room.background = 0;
    // The instance is made only when this function is called, not while the table is built.
    room.instances.push_back({id, 0, y, 0, [] { return std::make_unique<T>(); }});
    return room;
}

}  // namespace

rt::GameDef demo_game_definition() {
    rt::GameDef def;
    def.speed = 30;
    def.rooms.push_back(room_with<oSystem>("rm_initialize", 100000));
    def.rooms.push_back(room_with<oDemo1>("rm_demo1", 100001));
    def.rooms.push_back(room_with<oDemo2>("rm_demo2", 100002));
    def.rooms.push_back(room_with<oDemo3>("rm_demo3", 100003, 32));
    def.rooms.push_back(room_with<oDemo4>("rm_demo4", 100004));
    def.rooms.push_back(room_with<oDemo5>("rm_demo5", 100005));
    def.rooms.push_back(room_with<oDemo6>("rm_demo6", 100006));
    return def;
}
