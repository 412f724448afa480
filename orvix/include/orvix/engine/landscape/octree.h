#pragma once
// The landscape's octree: a fixed set of scene objects sorted into boxes
// once, then culled against the camera's frustum every frame. Nodes come
// from a process-wide pool that makes 64 at first use, takes released
// nodes back and never frees them. Main thread only.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "orvix/engine/node.h"

namespace orvix::engine {
struct Frustum;
}

namespace orvix::engine::landscape {

class Octree {
 public:
  struct Object {
    Node* node;
    Box box;  // the node's box when the tree was filled, in the culling space
  };

  // A root from the pool: size cells a side of the given cell sizes, the
  // half height, centred at (x, y, z).
  static Octree* createRoot(int32_t size, int32_t minSize, float cellX, float halfHeight,
                            float cellZ, float x, float y, float z);
  // Sorts the objects whose world boxes overlap the root's box into the
  // tree. Only once, on a root of size 2 or more: else an Info line and
  // nothing changes.
  void InitStaticObjects(const std::vector<Node*>& objects);
  // The same with each object's box given, in the space of the frustums
  // the tree is culled with (a terrain's tiles in the terrain's own space).
  void InitStaticObjects(const std::vector<Object>& objects);
  // The objects in boxes not outside the frustum, each once. At the root
  // only: else an Info line and the set is left alone.
  void Cull(Frustum& frustum, std::unordered_set<Node*>& out);
  // Gives the whole tree, root included, back to the pool.
  static void destroy(Octree* root);

  // Nodes the pool has ever made, and nodes waiting in it.
  static size_t poolMade();
  static size_t poolWaiting();

  int32_t size = 0;
  int32_t minSize = 0;
  Octree* parent = nullptr;
  // Octant i: bit 2 chooses x, bit 1 y, bit 0 z; a clear bit is the
  // positive half.
  Octree* children[8] = {};
  float boxHalfExtent[3] = {0, 0, 0};
  float boxCentre[3] = {0, 0, 0};
  int32_t octant = -1;
  std::vector<Object> objects;

 private:
  friend class OctreePool;
  Octree() = default;
  Octree* createChild(int i);
  bool fill();
  void createAndFillChildren();
  void collect(Frustum& frustum, std::unordered_set<Node*>& out);
  void clear();
};

}  // namespace orvix::engine::landscape
