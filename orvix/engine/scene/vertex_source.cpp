// The table of vertex sources by node.
#include "orvix/engine/vertex_source.h"

#include <mutex>
#include <unordered_map>

namespace orvix::engine {
namespace {

// Maps nodes to vertex sources under one mutex, which registering, removing and finding each take.
// The table holds plain pointers and owns neither side, so an entry must be unregistered before
// its source is deleted, or a lookup would return a dangling pointer.
struct SourceTable {
  std::mutex lock;
  std::unordered_map<const Node*, VertexSource*> sources;
};

SourceTable& table() {
  // Never destroyed: nodes may leave it during the program's exit.
  static SourceTable* const made = new SourceTable;
  return *made;
}

}  // namespace

void registerVertexSource(const Node* node, VertexSource* source) {
  if (node == nullptr) return;
  if (source == nullptr) {
    // Called before this function locks, because unregisterVertexSource takes the same
    // non-recursive mutex.
    unregisterVertexSource(node);
    return;
  }
  SourceTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  t.sources[node] = source;
}

void unregisterVertexSource(const Node* node) {
  SourceTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  t.sources.erase(node);
}

VertexSource* findVertexSource(const Node* node) {
  if (node == nullptr) return nullptr;
  SourceTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  const auto found = t.sources.find(node);
  return found == t.sources.end() ? nullptr : found->second;
}

}  // namespace orvix::engine
