#pragma once
// Nodes whose vertices the layers above may read without knowing their
// class: a node whose geometry lives in a library out of reach of the
// reader (the level's static meshes, for the effects that emit from a
// model's surface) registers itself here once its render data exists, and
// takes itself out when it goes. The reader asks by node. Each render data
// of a source carries equally long position and normal streams.
//
// Threads: any; the table is locked for each call. A source answers for the
// thread that owns its node (the main thread).
#include <cstddef>

namespace orvix::engine {

class Node;
class RenderDatas;

class VertexSource {
 public:
  virtual ~VertexSource() = default;
  // The render data the vertices come from; 0 while there is none.
  virtual size_t vertexDataCount() = 0;
  // Null past the count.
  virtual RenderDatas* vertexData(size_t index) = 0;
};

// Makes `source` the node's vertex source (in place of an earlier one);
// a null source takes the node out.
void registerVertexSource(const Node* node, VertexSource* source);
void unregisterVertexSource(const Node* node);
// The node's source; null for a node that registered none.
VertexSource* findVertexSource(const Node* node);

}  // namespace orvix::engine
