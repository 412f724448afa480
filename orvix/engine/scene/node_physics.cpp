// The collision library's start and a node's physics world and collision
// space.
#include <ode/ode.h>

#include <cstdlib>
#include <mutex>

#include "orvix/engine/collision_library.h"
#include "orvix/engine/node.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

std::atomic<int64_t> g_CollisionMemoryUse{0};

namespace {

void* collisionAlloc(dsizeint size) {
  void* block = std::malloc(size);
  if (block != nullptr) g_CollisionMemoryUse += static_cast<int64_t>(size);
  return block;
}

void* collisionRealloc(void* block, dsizeint oldSize, dsizeint newSize) {
  void* moved = std::realloc(block, newSize);
  if (moved != nullptr || newSize == 0)
    g_CollisionMemoryUse += static_cast<int64_t>(newSize) - static_cast<int64_t>(oldSize);
  return moved;
}

void collisionFree(void* block, dsizeint size) {
  if (block == nullptr) return;
  g_CollisionMemoryUse -= static_cast<int64_t>(size);
  std::free(block);
}

}  // namespace

bool startCollisionLibrary() {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] {
    started = dInitODE2(0) != 0;
    dSetAllocHandler(&collisionAlloc);
    dSetReallocHandler(&collisionRealloc);
    dSetFreeHandler(&collisionFree);
  });
  return started;
}

OdeWorldRef* Node::getODEWorld() {
  if (odeWorld_ != nullptr) return odeWorld_;
  return parent_ != nullptr ? parent_->getODEWorld() : nullptr;
}

OdeSpaceRef* Node::getCollisionSpace() {
  if (odeSpace_ != nullptr) return odeSpace_;
  return parent_ != nullptr ? parent_->getCollisionSpace() : nullptr;
}

void Node::createODEWorld() {
  if (odeWorld_ != nullptr) {
    orvix::kernel::LogError("[Node::createODEWorld]already created.\r\n");
    return;
  }
  odeWorld_ = new OdeWorldRef{dWorldCreate()};
}

void Node::createODESpace() {
  if (odeSpace_ != nullptr) {
    orvix::kernel::LogError("[Node::createODESpace]already created.\r\n");
    return;
  }
  dVector3 center = {0, 0, 0, 0};
  dVector3 extents = {500, 500, 500, 0};
  odeSpace_ = new OdeSpaceRef{dQuadTreeSpaceCreate(nullptr, center, extents, 0)};
}

void Node::destroyPhysics() {
  if (odeWorld_ != nullptr) {
    dWorldDestroy(static_cast<dWorldID>(odeWorld_->world));
    delete odeWorld_;
    odeWorld_ = nullptr;
  }
  if (odeSpace_ != nullptr) {
    dSpaceDestroy(static_cast<dSpaceID>(odeSpace_->space));
    delete odeSpace_;
    odeSpace_ = nullptr;
  }
}

}  // namespace orvix::engine
