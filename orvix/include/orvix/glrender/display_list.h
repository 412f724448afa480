#pragma once
// A recorded run of GL calls. The OpenGL device hands them out
// (AllocDisplayList), runs them (ExecuteDisplayList) and frees them.
#include <cstdint>

namespace orvix::glrender {

class IDisplayList {
 public:
  virtual ~IDisplayList() = default;
  // Starts recording; false (with a line) while already recording.
  virtual bool Begin() = 0;
  // Stops recording; nothing when not recording.
  virtual void End() = 0;
};

class IGLDisplayList : public IDisplayList {
 public:
  // name: a list name from glGenLists. The list name is not deleted here;
  // the device that made it does that.
  explicit IGLDisplayList(uint32_t name) : name_(name) {}
  bool Begin() override;
  void End() override;

  uint32_t GetName() const { return name_; }
  bool InBegin() const { return inBegin_; }

 private:
  uint32_t name_;
  bool inBegin_ = false;
};

}  // namespace orvix::glrender
