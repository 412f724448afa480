// The octree's pool, filling and culling.
#include "orvix/engine/landscape/octree.h"

#include <algorithm>

#include "orvix/engine/frustum.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine::landscape {

// Sorts objects with fixed boxes into a tree of octants, so that culling can accept or reject many
// at once. A tree is made with createRoot, filled once by InitStaticObjects, queried with Cull and
// returned with destroy. Each node lists all objects beneath it, and an object may stand in
// several octants. Nodes come from one shared pool that has no locking, so trees must not be built
// or destroyed on several threads at once.
class OctreePool {
 public:
  // Made once and never destroyed, like the nodes it holds.
  static OctreePool& instance() {
    static OctreePool* pool = new OctreePool();
    return *pool;
  }
  Octree* take() {
    if (waiting_.empty()) return make();
    Octree* node = waiting_.back();
    waiting_.pop_back();
    return node;
  }
  // Cleared on return, so take can hand out a waiting node as if new. Its children must already be
  // gone, since clear only forgets the pointers.
  void giveBack(Octree* node) {
    node->clear();
    waiting_.push_back(node);
  }
  size_t made() const { return made_; }
  size_t waiting() const { return waiting_.size(); }

 private:
  static constexpr int kFirstNodes = 64;
  OctreePool() {
    for (int i = 0; i < kFirstNodes; ++i) waiting_.push_back(make());
  }
  Octree* make() {
    ++made_;
    return new Octree();
  }
  std::vector<Octree*> waiting_;
  size_t made_ = 0;
};

namespace {

// Touching boxes do not overlap.
bool overlaps(const Box& a, const float centre[3], const float half[3]) {
  for (int axis = 0; axis < 3; ++axis) {
    const float low = centre[axis] - half[axis], high = centre[axis] + half[axis];
    if (a.maximum(axis) <= low || high <= a.minimum(axis)) return false;
  }
  return true;
}

}  // namespace

size_t Octree::poolMade() { return OctreePool::instance().made(); }
size_t Octree::poolWaiting() { return OctreePool::instance().waiting(); }

void Octree::clear() {
  size = 0;
  minSize = 0;
  parent = nullptr;
  std::fill(std::begin(children), std::end(children), nullptr);
  std::fill(std::begin(boxHalfExtent), std::end(boxHalfExtent), 0.0f);
  std::fill(std::begin(boxCentre), std::end(boxCentre), 0.0f);
  // An octant of -1 marks a root; InitStaticObjects and Cull refuse anything else.
  octant = -1;
  objects.clear();
}

Octree* Octree::createRoot(int32_t size, int32_t minSize, float cellX, float halfHeight,
                           float cellZ, float x, float y, float z) {
  Octree* root = OctreePool::instance().take();
  root->size = size;
  root->minSize = minSize;
  // The size counts cells along a side, so 64 cells of 2 units give a half extent of 64.
  root->boxHalfExtent[0] = cellX * static_cast<float>(size) / 2;
  root->boxHalfExtent[1] = halfHeight;
  root->boxHalfExtent[2] = cellZ * static_cast<float>(size) / 2;
  root->boxCentre[0] = x;
  root->boxCentre[1] = y;
  root->boxCentre[2] = z;
  return root;
}

Octree* Octree::createChild(int i) {
  if (size <= minSize) return nullptr;
  Octree* child = OctreePool::instance().take();
  child->minSize = minSize;
  child->parent = this;
  child->octant = i;
  child->size = size / 2;
  for (int axis = 0; axis < 3; ++axis) {
    child->boxHalfExtent[axis] = boxHalfExtent[axis] / 2;
    // Bits 4, 2 and 1 of the index stand for x, y and z, and a set bit picks the lower half. Index
    // 5 in a box centred on 0 with half extent 8 gives the centre (-4, 4, -4) and half extent 4.
    const bool negative = (i & (4 >> axis)) != 0;
    child->boxCentre[axis] = boxCentre[axis] + (negative ? -0.5f : 0.5f) * boxHalfExtent[axis];
  }
  return child;
}

void Octree::createAndFillChildren() {
  for (int i = 0; i < 8; ++i) {
    Octree* child = createChild(i);
    if (child == nullptr) continue;
    // Only octants that hold something are linked, so a null child means an empty one. A refused
    // child has made no children of its own and can go straight back.
    if (child->fill()) {
      children[i] = child;
    } else {
      OctreePool::instance().giveBack(child);
    }
  }
}

// Takes the parent's objects that overlap this octant, so the parent's list must be complete
// before its children are made.
bool Octree::fill() {
  for (const Object& object : parent->objects)
    if (overlaps(object.box, boxCentre, boxHalfExtent)) objects.push_back(object);
  if (objects.empty()) return false;
  // The box is then fitted to the whole objects and may shrink or reach past the octant: 0 to 8
  // holding 1 to 3 and 6 to 10 becomes 1 to 10. The next split uses this fitted box.
  Box all = objects.front().box;
  for (const Object& object : objects) all = Box::unite(all, object.box);
  for (int axis = 0; axis < 3; ++axis) {
    boxCentre[axis] = all.center[axis];
    boxHalfExtent[axis] = all.extent[axis];
  }
  // Sizes halve down to the minimum: 64 with a minimum of 16 gives 32, then 16, and stops.
  if (size > minSize) createAndFillChildren();
  return true;
}

// World boxes are read once here, so a node that moves later keeps its old place in the tree.
void Octree::InitStaticObjects(const std::vector<Node*>& list) {
  std::vector<Object> placed;
  for (Node* node : list) {
    if (node == nullptr) continue;
    Box box;
    node->getWorldBox(box, true);
    placed.push_back({node, box});
  }
  InitStaticObjects(placed);
}

void Octree::InitStaticObjects(const std::vector<Object>& list) {
  const bool hasChild = std::any_of(std::begin(children), std::end(children),
                                    [](const Octree* child) { return child != nullptr; });
  // Accepts only an unused root of at least two cells; a second filling would list objects twice.
  if (hasChild || parent != nullptr || octant != -1 || !objects.empty() || size < 2) {
    orvix::kernel::LogInfo("[Octree::InitStaticObjects] Invalidate call\n");
    return;
  }
  for (const Object& object : list)
    if (object.node != nullptr && overlaps(object.box, boxCentre, boxHalfExtent))
      objects.push_back(object);
  if (!objects.empty()) createAndFillChildren();
}

void Octree::collect(Frustum& frustum, std::unordered_set<Node*>& out) {
  float low[3], high[3];
  for (int axis = 0; axis < 3; ++axis) {
    low[axis] = boxCentre[axis] - boxHalfExtent[axis];
    high[axis] = boxCentre[axis] + boxHalfExtent[axis];
  }
  const int where = testBoxAgainstFrustum(low, high, frustum);
  if (where == FRUSTUM_OUTSIDE) return;
  const bool hasChild = std::any_of(std::begin(children), std::end(children),
                                    [](const Octree* child) { return child != nullptr; });
  // Only a box cut by the frustum is worth descending into. One wholly inside, or a leaf, hands
  // over its full list, which already covers everything below.
  if (where == FRUSTUM_INTERSECT && size > minSize && hasChild) {
    for (Octree* child : children)
      if (child != nullptr) child->collect(frustum, out);
    return;
  }
  for (const Object& object : objects) out.insert(object.node);
}

void Octree::Cull(Frustum& frustum, std::unordered_set<Node*>& out) {
  if (octant != -1 || parent != nullptr) {
    orvix::kernel::LogInfo("[Octree::Cull] Invalidate call\n");
    return;
  }
  out.clear();
  collect(frustum, out);
}

void Octree::destroy(Octree* root) {
  if (root == nullptr) return;
  // Children go back first, because giving back the root wipes the pointers to them.
  for (Octree*& child : root->children) {
    if (child == nullptr) continue;
    child->parent = nullptr;
    destroy(child);
    child = nullptr;
  }
  OctreePool::instance().giveBack(root);
}

}  // namespace orvix::engine::landscape
