#pragma once
// Whether a point of the census is filled; a point the census does not
// declare fails the test.
#include <gtest/gtest.h>

#include <string>

#include "orvix/kernel/points.h"

namespace client::shell::test {

inline bool PointFilled(const std::string& name) {
  for (const orvix::kernel::PointEntry& entry : orvix::kernel::ListPoints())
    if (entry.name == name) return entry.filled;
  ADD_FAILURE() << name << " is not declared";
  return false;
}

}  // namespace client::shell::test
