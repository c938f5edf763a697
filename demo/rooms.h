#pragma once
// The demo's seven rooms in room order, each holding one placed instance.
#include <kaz/runtime/game/room.h>

inline constexpr int rm_initialize = 0;
inline constexpr int rm_demo1 = 1;
inline constexpr int rm_demo2 = 2;
inline constexpr int rm_demo3 = 3;
inline constexpr int rm_demo4 = 4;
inline constexpr int rm_demo5 = 5;
inline constexpr int rm_demo6 = 6;

// Window 1024 by 768, 30 frames per second at start; rooms 1024 by 768 on black.
rt::GameDef demo_game_definition();
