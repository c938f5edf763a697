// Demo 4: a small dragon of tubes and blobs with a 16-bone skeleton; animation 0 flaps its wings.
#include "tools/kaz_content/content.h"
#include "tools/kaz_content/materials.h"
#include "tools/kaz_content/rig.h"
#include "tools/kaz_content/textures.h"

namespace kaz_content {

namespace {

// The values are bone indices, so they must follow the order of the add() calls in
// dragon_skeleton(). The three tail bones and the four legs must also stay in unbroken runs, since
// the code below reaches them by adding to tail1 and legFL.
enum Bone {
    body,
    neck1,
    neck2,
    head,
    jaw,
    tail1,
    tail2,
    tail3,
    wingL1,
    wingL2,
    wingR1,
    wingR2,
    legFL,
    legFR,
    legBL,
    legBR
};

// Joint positions are in model space, in the same coordinates as the mesh pieces. Each bone names
// a parent that was added before it.
Skeleton dragon_skeleton() {
    Skeleton s;
    s.add({0, 0, 6}, -1);           // body
    s.add({3.5, 0, 6.8}, body);     // neck1
    s.add({6, 0, 8.8}, neck1);      // neck2
    s.add({8, 0, 10.2}, neck2);     // head
    s.add({8.6, 0, 9.6}, head);     // jaw
    s.add({-3.8, 0, 6.2}, body);    // tail1
    s.add({-7, 0, 5.6}, tail1);     // tail2
    s.add({-10, 0, 5}, tail2);      // tail3
    s.add({1, 1.4, 7.4}, body);     // wingL1
    s.add({0.5, 7, 7.6}, wingL1);   // wingL2
    s.add({1, -1.4, 7.4}, body);    // wingR1
    s.add({0.5, -7, 7.6}, wingR1);  // wingR2
    // The order is front left, front right, back left, back right, with +x forward and +y left.
    s.add({2.2, 1.3, 5}, body);     // legs
    s.add({2.2, -1.3, 5}, body);
    s.add({-2.2, 1.3, 5}, body);
    s.add({-2.2, -1.3, 5}, body);
    return s;
}

// Binds the whole piece to a single bone, so it moves rigidly, and adds it to the mesh. The piece
// is a copy: the caller's own mesh keeps its contents and has to be emptied before the next part.
void part(Mesh& into, Mesh piece, int bone) {
    Skeleton::bind(piece, bone);
    into.append(piece);
}

// A membrane seen from both sides: the triangle fan from the root edge to the tip points.
Mesh membrane(const std::vector<Vec3>& outline, Rgba colour) {
    Mesh m;
    const Paint paint{colour, 1};
    // Four outline points give two triangles, each made twice for the two sides. Writing i + 1 <
    // size() rather than subtracting from the unsigned size keeps an empty outline from wrapping
    // around.
    for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
        const Vec3 a = outline[0], b = outline[i], c = outline[i + 1];
        const Vec3 n = normalized(cross(b - a, c - a));
        auto v = [&](Vec3 p, Vec3 normal) {
            Vertex x;
            x.position = p;
            x.normal = normal;
            // The texture is projected straight down from above, so it runs on without a break
            // where the inner and outer membranes meet.
            x.u = p.x * 0.15;
            x.v = p.y * 0.15;
            x.colour = paint.colour;
            return x;
        };
        m.triangle(v(a, n), v(b, n), v(c, n));
        // The back swaps b and c as well as turning the normal, so that winding and normal agree.
        // Having both sides also means the mirrored wing, whose outline runs the other way round,
        // needs no special case.
        m.triangle(v(a, n * -1), v(c, n * -1), v(b, n * -1));
    }
    return m;
}

}  // namespace

std::vector<ContentFile> demo4_files() {
    const Skeleton sk = dragon_skeleton();
    kaz_writer::ModelFile m;
    m.textures = {embedded("DragonScales",
                           paint_image(128, 128,
                                       [](double u, double v) {
                                           const double n = tile_noise(91, u, v, 16, 2);
                                           return mix(Rgba{40, 120, 60, 255}, Rgba{120, 200, 90, 255}, n);
                                       })),
                  embedded("DragonWing", paint_image(64, 64, [](double u, double v) {
                               // A vein runs wherever the sine is near zero, six times across the
                               // texture: at u = 0.5 the weight gains 0.4 towards the dark red, at
                               // u = 0.25 nothing.
                               const double vein = std::abs(std::sin(u * 3.14159 * 6)) < 0.12 ? 0.4 : 0;
                               return mix(Rgba{170, 60, 40, 255}, Rgba{90, 20, 20, 255},
                                          vein + 0.3 * tile_noise(92, u, v, 4, 2));
                           }))};
    const auto scales = material("Scales", 1, 60, 20, 2, 40);
    const auto wing = material("Wing", 1, 10, 8);
    m.materials = {scales, wing};

    const Paint skin{{255, 255, 255, 255}, 1}, belly{{255, 240, 170, 255}, 1}, horn{{240, 230, 200, 255}, 1};
    // b gathers everything drawn with the scales; the eyes, horns and belly differ only by vertex
    // colour. The membranes go into w, as they have a material of their own.
    Mesh b;
    Mesh piece;
    add_ellipsoid(piece, translated({0, 0, 6}), {4.6, 2.1, 2.0}, 10, 16, skin);
    part(b, piece, body);
    piece = {};
    add_tube(piece, along({3.2, 0, 6.6}, {6.2, 0, 9}), 3.9, 1.3, 0.9, 10, false, skin);
    part(b, piece, neck1);
    piece = {};
    // It starts a little before the first neck piece ends, so the overlap covers the joint when
    // the neck bends.
    add_tube(piece, along({5.8, 0, 8.6}, {8.2, 0, 10.3}), 2.9, 0.95, 0.75, 10, false, skin);
    part(b, piece, neck2);
    piece = {};
    add_ellipsoid(piece, translated({9, 0, 10.5}), {1.7, 0.9, 0.8}, 8, 12, skin);
    add_tube(piece, along({8.3, 0.5, 11}, {6.8, 0.8, 12.4}), 2.0, 0.25, 0, 6, false, horn);
    add_tube(piece, along({8.3, -0.5, 11}, {6.8, -0.8, 12.4}), 2.0, 0.25, 0, 6, false, horn);
    add_sphere(piece, translated({9.9, 0.6, 10.9}), 0.22, 6, 8, {{255, 220, 40, 255}, 1});
    add_sphere(piece, translated({9.9, -0.6, 10.9}), 0.22, 6, 8, {{255, 220, 40, 255}, 1});
    part(b, piece, head);
    piece = {};
    add_box(piece, translated({9.6, 0, 9.8}), {1.2, 0.6, 0.2}, belly);
    part(b, piece, jaw);
    const Vec3 tail[4] = {{-3.6, 0, 6.2}, {-7, 0, 5.6}, {-10, 0, 5}, {-13, 0, 4.6}};
    const double radius[4] = {1.3, 0.9, 0.6, 0.3};
    for (int i = 0; i < 3; ++i) {
        piece = {};
        // Each segment runs 0.3 past its joint into the next one, which starts with the same
        // radius, so a bend shows no gap.
        add_tube(piece, along(tail[i], tail[i + 1]), length(tail[i + 1] - tail[i]) + 0.3, radius[i],
                 radius[i + 1], 10, false, skin);
        if (i == 2) add_tube(piece, along({-12.8, 0, 4.6}, {-14.8, 0, 4.4}), 2, 0.8, 0, 4, true, horn);
        part(b, piece, tail1 + i);
    }
    for (int leg = 0; leg < 4; ++leg) {
        // Matches the bone order: leg 2 gives x = -2.2, y = 1.3, which is legBL. The foot box
        // below rests on z = 0.
        const double x = leg < 2 ? 2.2 : -2.2, y = leg % 2 ? -1.3 : 1.3;
        piece = {};
        add_tube(piece, along({x, y, 5.2}, {x + 0.4, y * 1.1, 0.6}), 4.7, 0.6, 0.4, 8, false, skin);
        add_box(piece, translated({x + 0.7, y * 1.1, 0.3}), {0.8, 0.45, 0.3}, skin);
        part(b, piece, legFL + leg);
    }
    Mesh w;
    for (int side = 0; side < 2; ++side) {
        // s mirrors the y coordinates, so one set of numbers makes both wings.
        const double s = side == 0 ? 1 : -1;
        const int inner = side == 0 ? wingL1 : wingR1, outer = side == 0 ? wingL2 : wingR2;
        piece = {};
        add_tube(piece, along({1, 1.4 * s, 7.4}, {0.5, 7 * s, 7.6}), 5.7, 0.35, 0.3, 6, false, skin);
        part(b, piece, inner);
        piece = {};
        add_tube(piece, along({0.5, 7 * s, 7.6}, {-1.5, 13 * s, 7.8}), 6.4, 0.3, 0.12, 6, false, skin);
        part(b, piece, outer);
        Mesh innerSkin =
            membrane({{1, 1.4 * s, 7.4}, {-3, 1.4 * s, 7}, {-3.2, 7 * s, 7.5}, {0.5, 7 * s, 7.6}},
                     {255, 255, 255, 255});
        Skeleton::bind(innerSkin, inner);
        w.append(innerSkin);
        // The inner and outer membranes share an edge that runs nearly along x through the outer
        // wing joint. The wings turn about x, so the seam stays almost closed although its two
        // sides follow different bones.
        Mesh outerSkin =
            membrane({{0.5, 7 * s, 7.6}, {-3.2, 7 * s, 7.5}, {-5, 10.5 * s, 7.6}, {-1.5, 13 * s, 7.8}},
                     {255, 255, 255, 255});
        Skeleton::bind(outerSkin, outer);
        w.append(outerSkin);
    }
    m.submodels = {submodel(b, scales, "DragonScales"), submodel(w, wing, "DragonWing")};
    m.bones = sk.file_bones();

    const Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    // Builds one pose from a few angles. Inside it, `wing` and `tail` are these angles and hide
    // the material and the point list of the same names.
    auto flap = [&](double wing, double tip, double bob, double tail, double neck) {
        PoseBuilder p(sk.size());
        // The right wing gets the opposite angles, so both wings rise and fall together.
        p.turn(wingL1, wing, X).turn(wingL2, tip, X).turn(wingR1, -wing, X).turn(wingR2, -tip, X);
        // Each tail joint adds its turn to that of its parent: for 8 the turns are 8, 11.2 and
        // 14.4, which makes 33.6 at the tip.
        p.turn(tail1, tail, Z).turn(tail2, tail * 1.4, Z).turn(tail3, tail * 1.8, Z);
        // The head turns back by as much as the neck turns, so it keeps its pitch.
        p.turn(neck1, neck, Y).turn(head, -neck, Y).turn(jaw, 8 + neck, Y);
        for (int leg = legFL; leg <= legBR; ++leg) p.turn(leg, 25, Y);
        p.offset({0, 0, bob});
        return p;
    };
    // Demo 4's flapping is animation 0, so Flap must stay first. The body moves against the wings:
    // it is lowest (-0.6) with them at 55 and highest (0.9) at -45.
    m.animations = {animation(sk, "Flap",
                              {{0, flap(55, 20, -0.6, 8, -4)},
                               {0.25, flap(5, -25, 0.3, 0, 3)},
                               {0.5, flap(-45, -20, 0.9, -8, 6)},
                               {0.75, flap(0, 25, 0.2, 0, 0)}}),
                    animation(sk, "Glide", {{0, flap(8, 4, 0, 5, 0)}, {0.5, flap(12, 6, 0.3, -5, 2)}})};
    return {{"Demo 4/Dragon.kaz", std::move(m)}};
}

}  // namespace kaz_content
