#pragma once
// One way of drawing a Skin2 material (one per material kind): its passes
// in drawing order. Passes are held by shared handle, so a pass keeps its
// address while others are added or removed, and a script that holds one
// keeps it alive; a pass that outlives its technique loses its owner.
#include <cstdint>
#include <memory>
#include <vector>

#include "orvix/engine/material/pass2.h"

namespace orvix::engine {

class Skin2;

class Technique2 {
 public:
  Technique2() = default;
  // As assign; the type name and owner are not copied.
  Technique2(const Technique2& other);
  Technique2& operator=(const Technique2& other);
  // Passes still held elsewhere lose their owner.
  ~Technique2();

  const char* getName() const { return _typeName; }
  // Appends a default pass owned by this technique; its address stays valid
  // until the pass is removed (and while anyone holds its handle).
  Pass2* addPass();
  // Null when the index is not below the pass count.
  Pass2* getPass(uint32_t index) const;
  std::shared_ptr<Pass2> passHandle(uint32_t index) const;
  std::shared_ptr<Pass2> lastPassHandle() const;
  int getPassCount() const { return static_cast<int>(_passes.size()); }
  // Below 1 removes the first; past the end nothing.
  void removePass(int index);
  // Copies every field but the type name and owner; passes by value, owned
  // by this technique.
  void assign(const Technique2& other);
  void setTexturePriority(int32_t value);

  const char* _typeName = nullptr;
  std::vector<std::shared_ptr<Pass2>> _passes;
  Skin2* _owner = nullptr;
  bool _bEnableTangents = false;
  bool _bEnableRefraction = false;
  bool _bEnableCartoon = false;
  int32_t _texturePriority = 0;
};

}  // namespace orvix::engine
