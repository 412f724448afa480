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

// Each block carries its size in a header: the library does not always
// hand the size it allocated back to free and realloc, so the count keeps
// its own record.
constexpr size_t kHeader = 16;  // keeps the block's alignment

void* collisionAlloc(dsizeint size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(block) = size;
  g_CollisionMemoryUse += static_cast<int64_t>(size);
  return block + kHeader;
}

void collisionFree(void* pointer, dsizeint) {
  if (pointer == nullptr) return;
  unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
  g_CollisionMemoryUse -= static_cast<int64_t>(*reinterpret_cast<size_t*>(block));
  std::free(block);
}

void* collisionRealloc(void* pointer, dsizeint, dsizeint newSize) {
  if (pointer == nullptr) return collisionAlloc(newSize);
  unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
  const size_t oldSize = *reinterpret_cast<size_t*>(block);
  auto* moved = static_cast<unsigned char*>(std::realloc(block, newSize + kHeader));
  if (moved == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(moved) = newSize;
  g_CollisionMemoryUse += static_cast<int64_t>(newSize) - static_cast<int64_t>(oldSize);
  return moved + kHeader;
}

}  // namespace

// In collision_checks.cpp.
void installCollisionCheckHandlers();
void logCollisionConfiguration();

bool startCollisionLibrary() {
  static std::once_flag once;
  static bool started = false;
  // The handlers go in before the library starts: blocks it allocates while
  // starting and frees later would otherwise be subtracted without having
  // been added, and the count would drift below zero.
  std::call_once(once, [] {
    dSetAllocHandler(&collisionAlloc);
    dSetReallocHandler(&collisionRealloc);
    dSetFreeHandler(&collisionFree);
    installCollisionCheckHandlers();
    started = dInitODE2(0) != 0;
    logCollisionConfiguration();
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
  startCollisionLibrary();
  odeWorld_ = new OdeWorldRef{dWorldCreate()};
}

void Node::createODESpace() {
  if (odeSpace_ != nullptr) {
    orvix::kernel::LogError("[Node::createODESpace]already created.\r\n");
    return;
  }
  startCollisionLibrary();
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
