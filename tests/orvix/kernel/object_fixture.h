#pragma once
// Fixture for tests of kernel objects: initialises the kernel, registers the
// probe classes and checks at the end that the test left no object alive and
// no name registered.
#include <gtest/gtest.h>

#include <string>

#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/attrib_probe.h"

namespace orvix::test {

class KernelObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProbeClasses();
    factory_ = q5Kernel_GetKernelServer()->GetFactory();
    ASSERT_NE(factory_, nullptr);
    liveAtStart_ = factory_->GetLiveObjectCount();
    namedAtStart_ = factory_->GetNamedObjectCount();
  }
  void TearDown() override {
    EXPECT_EQ(factory_->GetLiveObjectCount(), liveAtStart_) << "objects left alive";
    EXPECT_EQ(factory_->GetNamedObjectCount(), namedAtStart_) << "names left registered";
  }

  template <class T>
  static orvix::utils::AutoRef<T> create(const char* className, const char* name = nullptr) {
    return orvix::utils::AutoRef<T>(q5Kernel_CreateObject(className, name));
  }

  orvix::kernel::q5ObjectFactory* factory_ = nullptr;
  size_t liveAtStart_ = 0;
  size_t namedAtStart_ = 0;
};

// The message of a captured Info line (after "<Info>MMDD-hhmmss mmm ").
inline std::string InfoMessage(const std::string& line) {
  const size_t prefix = std::string("<Info>0000-000000 000 ").size();
  return line.rfind("<Info>", 0) == 0 && line.size() >= prefix ? line.substr(prefix) : line;
}

}  // namespace orvix::test
