/*
 * Sets the toolkit up before moving on to a demo room, then maps keys to rooms.
 */
#include "demo/system_object.h"

#include <kaz/model/init.h>
#include <kaz/runtime/game/game.h>
#include <kaz/runtime/game/keys.h>
#include "demo/rooms.h"

void oSystem::create() {
    kaz_init();
    rt::room_goto_next();
}

void oSystem::key_press(int key) {
    if (key == rt::vk_escape) {
        rt::game_end();
        return;
    }
    // '3' gives 1 + 2, rm_demo3.
    if (key >= '1' && key <= '6') rt::room_goto(rm_demo1 + (key - '1'));
}
