#pragma once
// Key-framed tracks of three floats over integer milliseconds ("Path"):
// keys sorted by time, stepped, straight or natural-spline interpolation,
// and a time mode for times outside the keys; read from a small XML file.
#include <cstdint>
#include <vector>

#include "orvix/kernel/resource.h"
#include "orvix/kernel/script_interface.h"
#include "orvix/math/vector3f.h"

class TiXmlDocument;
class TiXmlElement;

namespace orvix::kernel {
class FileStream;
}

namespace orvix::engine {

struct PathKey {
  int32_t time = 0;
  orvix::math::Vector3f value;
};

class Path : public kernel::q5Resource {
 public:
  enum Interp : int32_t { INTERP_STEP = 0, INTERP_LINEAR = 1, INTERP_SPLINE = 2 };
  enum TimeMode : int32_t { TIME_LOOP = 0, TIME_CLAMP = 1, TIME_IDENTITY = 2 };

  class Path_ScriptInterface;

  Path() = default;
  ~Path() override = default;

  // Replaces the keys from a path file (the stream's bytes from its
  // position, so the caller loads it first): a "type" element ("interp",
  // "repeat") and "key" elements ("time", "x", "y", "z") at the top level.
  // False with an Error line for no stream, a text nested deeper than the
  // tree limit, a missing required attribute or a coordinate that is not a
  // finite float (the keys read before stay); false without a line when the
  // text holds no element. Times beyond the 32-bit range are clamped.
  virtual bool read(kernel::FileStream* stream);
  // Reads the element and its following siblings as the elements of a path
  // file, adding to the keys already held. True for no element; false with
  // the same Error line for a missing attribute or a bad coordinate.
  bool readTrack(const TiXmlElement* first);

  // The value at the time. Without keys, or when the first and the last key
  // share one time, (1, 0, 0); with one key its value.
  orvix::math::Vector3f evaluate(int32_t time);
  // Inserts the key before the keys of a time not smaller than it.
  void insertKey(int32_t time, const orvix::math::Vector3f& value);
  // Adds delta to every key time (saturating at the 32-bit range) and puts
  // the keys back in order.
  void shiftKeys(int32_t delta);
  // Copies the keys, the spline caches and both modes; false (nothing
  // copied) for no source.
  bool copyFrom(const Path* source);
  // -1 before the first key, the key count at or after the last (and for no
  // keys), otherwise the index i with time(i) <= time < time(i + 1).
  int32_t findKey(int32_t time) const;

  const std::vector<PathKey>& keys() const { return keys_; }
  const std::vector<orvix::math::Vector3f>& secondDerivatives() const { return secondDerivatives_; }
  bool isSplineDirty() const { return splineDirty_; }
  int32_t getInterp() const { return interp_; }
  void setInterp(int32_t interp) { interp_ = interp; }
  int32_t getTimeMode() const { return timeMode_; }
  void setTimeMode(int32_t mode) { timeMode_ = mode; }

 private:
  orvix::math::Vector3f linearValue(int64_t time, size_t segment) const;
  orvix::math::Vector3f splineValue(int64_t time, size_t segment);
  void setUpSpline();

  std::vector<PathKey> keys_;
  std::vector<orvix::math::Vector3f> secondDerivatives_;
  std::vector<int64_t> intervals_;
  bool splineDirty_ = false;
  int32_t interp_ = INTERP_LINEAR;
  int32_t timeMode_ = TIME_CLAMP;
};

// A path has no attributes of its own.
class Path::Path_ScriptInterface : public kernel::ScriptInterfaceTable {
 public:
  static Path_ScriptInterface& instance();

 private:
  Path_ScriptInterface();
};

}  // namespace orvix::engine
