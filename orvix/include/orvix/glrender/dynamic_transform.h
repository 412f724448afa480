#pragma once
// Animated texture-coordinate transforms: scale, rotation and translation
// actions whose channels are animated, composed in order into one matrix.
#include <cstdint>
#include <memory>
#include <vector>

#include "orvix/glrender/dynamic_vector.h"
#include "orvix/math/matrix44f.h"

namespace orvix::glrender {

using orvix::math::Matrix44f;

enum DynamicActionType : int32_t {
  DYNAMIC_SCALE = 1,
  DYNAMIC_ROTATION = 2,
  DYNAMIC_TRANSLATION = 3,
};

class DynamicTransformAction {
 public:
  // m becomes m × (the action's matrix at the time).
  virtual void Apply(int32_t time, Matrix44f& m) = 0;
  virtual ~DynamicTransformAction() = default;
  // The type code of the binary form.
  virtual int32_t GetType() const = 0;
  // A new action of the same kind with a copy of the channels; the caller
  // owns it.
  virtual DynamicTransformAction* Clone() const = 0;
};

// Diagonal (x, y, z, 1); channel 3 unused.
class DynamicScale : public DynamicTransformAction, public DynamicVector {
 public:
  void Apply(int32_t time, Matrix44f& m) override;
  int32_t GetType() const override { return DYNAMIC_SCALE; }
  DynamicTransformAction* Clone() const override { return new DynamicScale(*this); }
};

// About the axis (channels 0 to 2) by the angle in radians (channel 3); an
// axis shorter than 1e-5 gives the identity.
class DynamicRotation : public DynamicTransformAction, public DynamicVector {
 public:
  void Apply(int32_t time, Matrix44f& m) override;
  int32_t GetType() const override { return DYNAMIC_ROTATION; }
  DynamicTransformAction* Clone() const override { return new DynamicRotation(*this); }
};

// The identity with (x, y, z) in the last column; channel 3 unused.
class DynamicTranslation : public DynamicTransformAction, public DynamicVector {
 public:
  void Apply(int32_t time, Matrix44f& m) override;
  int32_t GetType() const override { return DYNAMIC_TRANSLATION; }
  DynamicTransformAction* Clone() const override { return new DynamicTranslation(*this); }
};

class DynamicTransform {
 public:
  DynamicTransform() = default;
  // Clones every action, copies the has-actions flag; the matrix starts as
  // the identity.
  DynamicTransform(const DynamicTransform& other);
  DynamicTransform& operator=(const DynamicTransform& other);
  ~DynamicTransform() { Clear(); }

  // Stores a clone at the end.
  void Append(const DynamicTransformAction& action);
  // No actions, identity matrix.
  void Clear();
  // With actions: identity, then every action in order (m := m × A(t)).
  // Without: the stored matrix unchanged.
  const Matrix44f& GetMatrix(int32_t time);

  int GetActionCount() const { return static_cast<int>(actions_.size()); }
  const DynamicTransformAction& GetAction(int index) const { return *actions_[index]; }
  bool HasActions() const { return hasActions_; }

  // Binary form: the action count, then per action its type and its channels
  // (3 for scale and translation, 4 for rotation). read appends the stored
  // actions behind the held ones; it refuses (Error line, nothing changed) a
  // record that does not fit the bytes left or names a type other than 1 to
  // 3. seek: false and no move on the same faults.
  void write(q5File* file) const;
  bool read(StreamBuffer* buffer);
  static bool seek(StreamBuffer* buffer);

 private:
  std::vector<std::unique_ptr<DynamicTransformAction>> actions_;
  bool hasActions_ = false;
  Matrix44f matrix_;
};

// Channels stored for an action type: 3, 4 or 3; 0 for another type.
int DynamicActionChannelCount(int32_t type);
// A new empty action of the type (the caller owns it); null for another type.
DynamicTransformAction* NewDynamicAction(int32_t type);
// The channels of an action (every action kind is also a DynamicVector).
const DynamicVector& ActionChannels(const DynamicTransformAction& action);
DynamicVector& ActionChannels(DynamicTransformAction& action);

}  // namespace orvix::glrender
