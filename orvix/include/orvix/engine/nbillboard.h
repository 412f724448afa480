#pragma once
// The billboard node: a transform node whose subtree turns towards the
// camera while it is collected. Its one field of its own is the billboard
// mode (0 turns all three axes; 1 to 3 turn fewer).
#include <cstdint>

#include "orvix/engine/ntransform.h"

namespace orvix::engine {

class Nbillboard : public Ntransform {
 public:
  Nbillboard() = default;
  ~Nbillboard() override = default;

  int32_t getType() const { return type_; }
  void setType(int32_t type) { type_ = type; }

 private:
  int32_t type_ = 0;
};

}  // namespace orvix::engine
