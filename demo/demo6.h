#pragma once
// Demo 6: the platformer's room controller and its level drawer.
#include <kaz/runtime/game/instance.h>

class oDemo6 : public rt::Instance {
  public:
    std::string_view object_name() const override { return "oDemo6"; }
    // Render state, 30 frames per second, the camera and the level drawer, the three models, the
    // player's baked animations, the level's lights, and one player per "Player" node.
    void create() override;
    void room_end() override;
    void draw_gui() override;
    // Escape ends the game; H toggles the frame-rate limit between 30 and 9999.
    void key_press(int key) override;
};

// Draws modLevel with culling off, before the players draw (a greater depth), so that their shadow
// cones meet the level's depth.
class oDemo6Environment : public rt::Instance {
  public:
    std::string_view object_name() const override { return "oDemo6Environment"; }
    void draw() override;
};
