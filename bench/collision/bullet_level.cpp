/*
 * Answers segment casts and sphere contact counts against one triangle mesh in a Bullet collision
 * world. set_mesh flattens the mesh into int and btScalar arrays; build points Bullet at those
 * arrays without copying them and adds the level to the world. The arrays must therefore stay
 * unchanged while cast and contacts run.
 */
#include "bench/collision/bullet_level.h"

namespace kaz::bench {

namespace {

struct ContactCount : btCollisionWorld::ContactResultCallback {
    int contacts = 0;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet also reports points whose shapes are near but apart; the strict test drops these
        // and a distance of exactly 0.
        if (point.getDistance() < 0) ++contacts;
        return 0;
    }
};

btVector3 to_bullet(const std::array<double, 3>& p) {
    return btVector3(static_cast<btScalar>(p[0]), static_cast<btScalar>(p[1]), static_cast<btScalar>(p[2]));
}

}  // namespace

BulletLevel::BulletLevel() {
    sphere_.setCollisionShape(&sphereShape_);
}

void BulletLevel::set_mesh(const LevelMesh& mesh) {
    indices_.clear();
    indices_.reserve(3 * mesh.indices.size());
    for (const auto& t : mesh.indices) indices_.insert(indices_.end(), t.begin(), t.end());
    vertices_.clear();
    vertices_.reserve(3 * mesh.vertices.size());
    for (const auto& v : mesh.vertices) vertices_.insert(vertices_.end(), v.begin(), v.end());
}

BulletLevel::~BulletLevel() {
    // shape_ is set only by build. level_ is destroyed before world_, whose destructor still
    // visits its listed objects, so it must leave first.
    if (shape_) world_.removeCollisionObject(&level_);
}

void BulletLevel::build() {
    mesh_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices_.size() / 3), indices_.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(vertices_.size() / 3), vertices_.data(), 3 * static_cast<int>(sizeof(btScalar)));
    shape_ = std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
    level_.setCollisionShape(shape_.get());
    world_.addCollisionObject(&level_);
    world_.updateAabbs();
}

double BulletLevel::cast(const Segment& s) const {
    const btVector3 from = to_bullet(s.from), to = to_bullet(s.to);
    btCollisionWorld::ClosestRayResultCallback hit(from, to);
    world_.rayTest(from, to, hit);
    return hit.hasHit() ? hit.m_closestHitFraction : -1;
}

int BulletLevel::contacts(const std::array<double, 3>& centre) {
    btTransform at;
    at.setIdentity();
    at.setOrigin(to_bullet(centre));
    // sphere_ is never added to world_, so casts cannot hit it.
    sphere_.setWorldTransform(at);
    ContactCount count;
    world_.contactTest(&sphere_, count);
    return count.contacts;
}

}  // namespace kaz::bench
