// Bullet's side of the level workloads: a level mesh's float vertices and triangles in a
// btBvhTriangleMeshShape in a btCollisionWorld, and a sphere object for the W3 contact tests.
#pragma once

#include <btBulletCollisionCommon.h>

#include <array>
#include <memory>
#include <vector>

#include "tools/workloads/level_workloads.h"

namespace kaz::bench {

class BulletLevel {
  public:
    // The world and the sphere; the level comes with set_mesh and build.
    BulletLevel();
    BulletLevel(const BulletLevel&) = delete;
    BulletLevel& operator=(const BulletLevel&) = delete;
    ~BulletLevel();

    // Copies the mesh into the flat arrays Bullet's mesh reads.
    void set_mesh(const LevelMesh& mesh);
    // Builds the BVH of the mesh and puts the level in the world (once, before any query).
    void build();
    long triangles() const { return static_cast<long>(indices_.size() / 3); }

    // The closest hit's fraction along the segment, or -1.
    double cast(const Segment& s) const;
    // The (sphere, triangle) contacts of a sphere of radius kW3Radius at a centre.
    int contacts(const std::array<double, 3>& centre);

  private:
    std::vector<int> indices_;
    std::vector<btScalar> vertices_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_{&dispatcher_, &broadphase_, &configuration_};
    btSphereShape sphereShape_{static_cast<btScalar>(kW3Radius)};
    btCollisionObject sphere_, level_;
    std::unique_ptr<btTriangleIndexVertexArray> mesh_;
    std::unique_ptr<btBvhTriangleMeshShape> shape_;
};

}  // namespace kaz::bench
