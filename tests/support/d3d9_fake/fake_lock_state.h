#pragma once
// The lock rules every lockable store of the fake shares: no second lock
// while locked, no unlock while not locked, and contents unchanged under a
// read-only lock (checked against a snapshot taken at the lock).
#include <cstdint>
#include <string>
#include <vector>

#include "support/d3d9_fake/fake_world.h"

namespace orvix::test::d3d9 {

class FakeLockState {
 public:
  bool locked() const { return locked_; }

  // Refuses a second lock; the caller checks its own range rules after
  // this and calls enter() once the lock is granted.
  HRESULT checkNotLocked(FakeD3D9World& world, const std::string& what) const {
    if (!locked_) return D3D_OK;
    world.violation(what + ": locked twice");
    return D3DERR_INVALIDCALL;
  }
  // Marks the store locked; a read-only lock keeps a snapshot of `bytes`.
  void enter(const std::vector<uint8_t>& bytes, DWORD flags) {
    locked_ = true;
    readOnly_ = (flags & D3DLOCK_READONLY) != 0;
    if (readOnly_) snapshot_ = bytes;
  }
  // Ends the lock, reporting an unlock while not locked and a write under a
  // read-only lock.
  HRESULT leave(FakeD3D9World& world, const std::string& what, const std::vector<uint8_t>& bytes) {
    if (!locked_) {
      world.violation(what + ": unlocked while not locked");
      return D3DERR_INVALIDCALL;
    }
    if (readOnly_ && snapshot_ != bytes) world.violation(what + ": written under a read-only lock");
    locked_ = false;
    readOnly_ = false;
    snapshot_.clear();
    snapshot_.shrink_to_fit();
    return D3D_OK;
  }

 private:
  bool locked_ = false;
  bool readOnly_ = false;
  std::vector<uint8_t> snapshot_;
};

}  // namespace orvix::test::d3d9
