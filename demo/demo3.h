#pragma once
// Demo 3: a level whose nodes place material spheres and path-following point lights.
#include <array>

#include <kaz/runtime/matrices.h>
#include "demo/orbiting_controller.h"

class oDemo3 : public demo::OrbitingController {
  public:
    oDemo3();
    std::string_view object_name() const override { return "oDemo3"; }
    void create() override;
    void room_end() override;
    void draw() override;

    std::array<int, 6> sphere{-1, -1, -1, -1, -1, -1};
    int light = -1;  // the model drawn at each moving light
    int levelModel = -1;

  private:
    void scan_level_nodes();
};

// A material sphere placed at a level node.
class oDemo3Sphere : public rt::Instance {
  public:
    std::string_view object_name() const override { return "oDemo3Sphere"; }
    void create() override;
    void draw() override;

    int model = -1;
    rt::Matrix oMat{};
};

// A point light that travels its node's path, drawn as the light model.
class oDemo3Light : public rt::Instance {
  public:
    std::string_view object_name() const override { return "oDemo3Light"; }
    void create() override;
    void step() override;
    void draw() override;

    rt::Matrix oMat{};
    int path = -1;
    int model = -1;
    int light = -1;  // the id of its point light in KAZ_lights
};

// Draws a model at a world matrix and resets the world matrix; -1 draws nothing.
void demo3_draw_placed(int model, const rt::Matrix& oMat);
