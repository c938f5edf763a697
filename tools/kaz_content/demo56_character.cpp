// Demos 5 and 6: Orlaine, a blocky character facing +x with her feet at the origin, on a 15-bone
// skeleton whose bone 14 is the head, with the player's seven animations.
#include "tools/kaz_content/character.h"

#include "tools/kaz_content/materials.h"
#include "tools/kaz_content/rig.h"
#include "tools/kaz_content/textures.h"

namespace kaz_content {

namespace {

// The enumerators serve as parent indices and bind targets, so their order has to match the order
// of the add calls in character_skeleton. Parents come before their children. The L bones lie at
// +y, which is her left when she faces +x.
enum Bone {
    pelvis,
    spine,
    chest,
    thighL,
    shinL,
    footL,
    thighR,
    shinR,
    footR,
    armL,
    forearmL,
    armR,
    forearmR,
    neck,
    head
};

constexpr Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};

Vec3 scaled(Vec3 p, double s) {
    return p * s;
}

Skeleton character_skeleton(double s) {
    Skeleton k;
    // The pelvis is the root, with -1 standing for no parent.
    k.add(scaled({0, 0, 8}, s), -1);
    k.add(scaled({0, 0, 9.6}, s), pelvis);
    k.add(scaled({0, 0, 11.4}, s), spine);
    k.add(scaled({0, 1.1, 7.8}, s), pelvis);
    k.add(scaled({0, 1.1, 4.3}, s), thighL);
    k.add(scaled({0, 1.1, 0.9}, s), shinL);
    k.add(scaled({0, -1.1, 7.8}, s), pelvis);
    k.add(scaled({0, -1.1, 4.3}, s), thighR);
    k.add(scaled({0, -1.1, 0.9}, s), shinR);
    k.add(scaled({0, 2.3, 12.6}, s), chest);
    k.add(scaled({0, 2.5, 10}, s), armL);
    k.add(scaled({0, -2.3, 12.6}, s), chest);
    k.add(scaled({0, -2.5, 10}, s), armR);
    k.add(scaled({0, 0, 13.2}, s), chest);
    k.add(scaled({0, 0, 14}, s), neck);
    return k;
}

// Binds the whole piece to one bone, so it moves rigidly. The piece is a copy, so the caller's
// mesh stays filled and has to be cleared before the next part, or its old triangles would be
// added again under another bone.
void part(Mesh& into, Mesh piece, int bone) {
    Skeleton::bind(piece, bone);
    into.append(piece);
}

Mesh character_mesh(double s) {
    const Paint skin{{240, 200, 170, 255}, 1}, shirt{{200, 60, 70, 255}, 1}, pants{{50, 70, 140, 255}, 1},
        shoe{{60, 40, 30, 255}, 1}, hair{{120, 60, 30, 255}, 1}, eye{{30, 30, 40, 255}, 1};
    // m collects the finished character, while p holds the shapes of the part being built.
    Mesh m, p;
    // along returns unit axes, so the scale has to be applied to the length and radii as well as
    // to the end points.
    auto tube = [&](Vec3 a, Vec3 b, double r0, double r1, const Paint& paint) {
        add_tube(p, along(a * s, b * s), length(b - a) * s, r0 * s, r1 * s, 8, true, paint);
    };
    auto blob = [&](Vec3 c, Vec3 r, const Paint& paint) {
        add_ellipsoid(p, translated(c * s), r * s, 8, 12, paint);
    };
    blob({0, 0, 8.2}, {1.3, 1.9, 1.2}, pants);
    part(m, p, pelvis), p = {};
    blob({0, 0, 10}, {1.2, 1.7, 1.4}, shirt);
    part(m, p, spine), p = {};
    blob({0, 0, 11.9}, {1.4, 2.3, 1.4}, shirt);
    part(m, p, chest), p = {};
    for (int side = 0; side < 2; ++side) {
        const double y = side == 0 ? 1.1 : -1.1, ya = side == 0 ? 2.3 : -2.3, yb = side == 0 ? 2.5 : -2.5;
        // Thigh and shin overlap around the knee joint at 4.3 (the thigh ends at 4.2, the shin
        // starts at 4.4), which helps cover the joint when the rigid pieces bend.
        tube({0, y, 8}, {0, y, 4.2}, 0.75, 0.6, pants);
        part(m, p, side == 0 ? thighL : thighR), p = {};
        tube({0, y, 4.4}, {0, y, 0.9}, 0.6, 0.45, pants);
        part(m, p, side == 0 ? shinL : shinR), p = {};
        // With half height 0.45 around z 0.45 the shoe spans 0 to 0.9, from the floor to the ankle
        // joint.
        add_box(p, translated(Vec3{0.5, y, 0.45} * s), Vec3{1.1, 0.5, 0.45} * s, shoe);
        part(m, p, side == 0 ? footL : footR), p = {};
        tube({0, ya, 12.8}, {0, yb, 10}, 0.5, 0.42, shirt);
        part(m, p, side == 0 ? armL : armR), p = {};
        tube({0, yb, 10.1}, {0.2, yb * 1.04, 7.8}, 0.4, 0.33, skin);
        blob({0.2, yb * 1.04, 7.5}, {0.4, 0.3, 0.45}, skin);
        part(m, p, side == 0 ? forearmL : forearmR), p = {};
    }
    tube({0, 0, 13}, {0, 0, 14.2}, 0.45, 0.45, skin);
    part(m, p, neck), p = {};
    blob({0.1, 0, 15.3}, {1.2, 1.1, 1.4}, skin);
    // Set back from the face: the hair reaches x = 1.0 and the skin 1.3, so the face shows in
    // front.
    blob({-0.25, 0, 15.7}, {1.25, 1.2, 1.25}, hair);
    tube({-1.1, 0, 16}, {-1.8, 0, 13.8}, 0.45, 0.2, hair);
    blob({1.15, 0.42, 15.35}, {0.12, 0.16, 0.2}, eye);
    blob({1.15, -0.42, 15.35}, {0.12, 0.16, 0.2}, eye);
    blob({1.3, 0, 15}, {0.18, 0.12, 0.2}, skin);
    part(m, p, head), p = {};
    return m;
}

// A pose built from a handful of angles (degrees) so the animations read as a table.
struct Stance {
    double thighL = 0, kneeL = 0, thighR = 0, kneeR = 0;  // about y: negative swings the leg forward
    double armL = 0, armR = 0;                            // about x: outward from the body
    double swingL = 0, swingR = 0;                        // about y: negative swings the arm forward
    double elbowL = 0, elbowR = 0;                        // about y: negative bends the forearm forward
    // A positive lean tips the torso towards +x; turn is about z.
    double lean = 0, headNod = 0, turn = 0;
    Vec3 offset{};
};

PoseBuilder pose(const Skeleton& k, const Stance& s, double scale) {
    PoseBuilder p(k.size());
    p.turn(thighL, s.thighL, Y).turn(shinL, s.kneeL, Y).turn(thighR, s.thighR, Y).turn(shinR, s.kneeR, Y);
    // Each foot undoes the turns of its thigh and knee to keep the sole level. In the landing
    // pose, -60 and 100 give a foot turn of -40, and the three add up to 0.
    p.turn(footL, -s.thighL - s.kneeL, Y).turn(footR, -s.thighR - s.kneeR, Y);
    // The right arm's outward angle is negated so that equal armL and armR values give mirrored
    // arms.
    p.turn(armL, s.armL, X).turn(armL, s.swingL, Y).turn(armR, -s.armR, X).turn(armR, s.swingR, Y);
    p.turn(forearmL, s.elbowL, Y).turn(forearmR, s.elbowR, Y);
    // The lean is shared between two joints to curve the back: 14 becomes 7 at the spine and 7
    // more at the chest.
    p.turn(spine, s.lean * 0.5, Y).turn(chest, s.lean * 0.5, Y).turn(head, s.headNod, Y);
    p.turn(pelvis, s.turn, Z);
    p.offset(s.offset * scale);
    return p;
}

}  // namespace

// The same scale goes to skeleton, mesh and pose offsets, which must agree for the mesh to fit its
// bones. The submodel refers to the texture by name, so clothTexture is passed both there and to
// embedded.
kaz_writer::ModelFile character_model(double scale, const std::string& clothTexture) {
    const Skeleton k = character_skeleton(scale);
    kaz_writer::ModelFile m;
    m.textures = {
        embedded(clothTexture, noise_image(64, 64, 101, 8, {215, 215, 215, 255}, {255, 255, 255, 255}))};
    const auto body = material("Orlaine", 1, 30, 16, 3, 25);
    m.materials = {body};
    m.submodels = {submodel(character_mesh(scale), body, clothTexture)};
    m.bones = k.file_bones();

    auto key = [&](double t, const Stance& s) {
        return std::pair<double, PoseBuilder>{t, pose(k, s, scale)};
    };
    Stance idle0, idle1;
    idle0.armL = idle0.armR = 6;
    idle0.elbowL = idle0.elbowR = -10;
    idle1 = idle0;
    idle1.armL = idle1.armR = 10;
    idle1.lean = 3;
    // The nod of -3 cancels the lean of 3, so the head stays level while the chest moves.
    idle1.headNod = -3;
    idle1.offset = {0, 0, -0.1};

    Stance runA, runB, runC, runD;
    runA.thighL = -40, runA.kneeL = 15, runA.thighR = 35, runA.kneeR = 60;
    runA.swingL = 35, runA.swingR = -35, runA.elbowL = runA.elbowR = -60, runA.lean = 14;
    runA.armL = runA.armR = 8, runA.offset = {0, 0, -0.4};
    // Copying runA keeps its elbows, lean and arm spread; the legs pass each other here and the
    // body rises from -0.4 to 0.5.
    runB = runA, runB.thighL = 0, runB.kneeL = 30, runB.thighR = -5, runB.kneeR = 90,
    runB.swingL = runB.swingR = 0;
    runB.offset = {0, 0, 0.5};
    runC = runA;
    // The second half of the stride mirrors the first. Elbows and arm spread are equal on both
    // sides, so they need no swap.
    std::swap(runC.thighL, runC.thighR), std::swap(runC.kneeL, runC.kneeR),
        std::swap(runC.swingL, runC.swingR);
    runD = runB;
    std::swap(runD.thighL, runD.thighR), std::swap(runD.kneeL, runD.kneeR);

    Stance fall;
    fall.armL = fall.armR = 70, fall.elbowL = fall.elbowR = -20, fall.thighL = -20, fall.kneeL = 30;
    fall.thighR = 10, fall.kneeR = 40;
    Stance fall2 = fall;
    fall2.armL = fall2.armR = 80;

    Stance land;
    land.thighL = land.thighR = -60, land.kneeL = land.kneeR = 100, land.lean = 30,
    land.swingL = land.swingR = -30;
    // The drop of 2.6 nearly matches the shortening of the bent legs: 6.9 - (3.5 cos 60 + 3.4 cos
    // 40) is about 2.55, so the feet stay close to the floor.
    land.armL = land.armR = 20, land.offset = {0, 0, -2.6};

    Stance tuck;
    tuck.thighL = tuck.thighR = -80, tuck.kneeL = tuck.kneeR = 110, tuck.armL = tuck.armR = 150,
    tuck.lean = 10;
    tuck.offset = {0, 0, 2};
    Stance stretch;
    stretch.armL = stretch.armR = 165, stretch.thighL = -10, stretch.thighR = 15, stretch.kneeR = 20;
    Stance split;
    split.thighL = -70, split.thighR = 60, split.kneeR = 20, split.armL = split.armR = 100, split.lean = 15;
    Stance ball = tuck;
    ball.lean = 35, ball.headNod = 20, ball.swingL = ball.swingR = -60, ball.armL = ball.armR = 20;
    Stance spin = stretch;
    // Jump3 starts turned by 60 degrees, and the turn is gone by its ball key at 0.3, whose turn
    // is 0.
    spin.turn = 60;

    // Land repeats one pose at both keys to hold it, as Jump3 does with the ball between 0.3 and
    // 0.6.
    m.animations = {
        animation(k, "Idle", {key(0, idle0), key(0.5, idle1)}),
        animation(k, "Run", {key(0, runA), key(0.25, runB), key(0.5, runC), key(0.75, runD)}),
        animation(k, "Fall", {key(0, fall), key(0.5, fall2)}),
        animation(k, "Land", {key(0, land), key(0.5, land)}),
        animation(k, "Jump1", {key(0, stretch), key(0.3, tuck), key(0.7, stretch)}),
        animation(k, "Jump2", {key(0, stretch), key(0.35, split), key(0.7, stretch)}),
        animation(k, "Jump3", {key(0, spin), key(0.3, ball), key(0.6, ball), key(0.85, stretch)}),
    };
    return m;
}

std::vector<ContentFile> demo5_files() {
    return {{"Demo 5/Orlaine.kaz", character_model(0.85, "OrlaineClothDemo5")}};
}

}  // namespace kaz_content
