// KernelConfig::seekAndLoadResource: names placed in join mode, absolute
// names loaded directly, refusals with their lines, and the result counted
// for the caller even with the cache of released resources off.
#include <gtest/gtest.h>

#include <string>

#include "orvix/kernel/kernel_config.h"
#include "resource_fixture.h"
#include "support/capture_appender.h"

namespace {

using namespace orvix::kernel;
using ResourceRef = orvix::utils::AutoRef<q5Resource>;

class KernelConfigResources : public orvix::test::Resources {
 protected:
  KernelConfig config_;
};

// `absolute` stays held while the second load runs, so equal pointers mean one shared object and
// not a new one at a reused address. "/res" and "r.bin" must join to the very name loaded first.
TEST_F(KernelConfigResources, JoinedAndAbsoluteNamesLoadTheSameObject) {
  disk_.write("r.bin", "bytes");
  ResourceRef absolute =
      config_.seekAndLoadResource(nullptr, "tex", "SyncProbe", "/res/r.bin", true, false);
  ASSERT_TRUE(absolute);
  ResourceRef joined =
      config_.seekAndLoadResource("/res", "tex", "SyncProbe", "r.bin", true, false);
  EXPECT_EQ(joined.get(), absolute.get());
  drain(*absolute);
}

TEST_F(KernelConfigResources, ResultIsCountedForTheCaller) {
  disk_.write("alone.bin", "bytes");
  // With no room for released resources the object dies with its last count; a cache could keep it
  // alive and the final comparison would fail.
  q5Resource::setCacheSize(0);
  // Objects made elsewhere may still be alive, so the checks are relative to this number.
  const int alive = orvix::test::g_aliveResources.load();
  {
    ResourceRef resource =
        config_.seekAndLoadResource("/res/", "tex", "SyncProbe", "alone.bin", true, false);
    ASSERT_TRUE(resource);
    drain(*resource);
    // The one count left is the one `resource` holds; leaving the block gives it back and the
    // object goes.
    EXPECT_EQ(resource->getRefCount(), 1);
    EXPECT_EQ(orvix::test::g_aliveResources.load(), alive + 1);
  }
  EXPECT_EQ(orvix::test::g_aliveResources.load(), alive);
}

// A null kind or class name or an empty name fails as a bad argument. A relative name with a null
// or empty folder gets past that check and fails as a file not found.
TEST_F(KernelConfigResources, RefusalsNameTheirCause) {
  orvix::test::CaptureAppender log;
  const struct {
    const char* first;
    const char* kind;
    const char* className;
    const char* name;
    const char* line;
  } cases[] = {
      {"/res", nullptr, "SyncProbe", "r.bin",
       "[KernelConfig::seekAndLoadResource]: function argument is invalid.\r\n"},
      {"/res", "tex", nullptr, "r.bin",
       "[KernelConfig::seekAndLoadResource]: function argument is invalid.\r\n"},
      {"/res", "tex", "SyncProbe", "",
       "[KernelConfig::seekAndLoadResource]: function argument is invalid.\r\n"},
      {nullptr, "tex", "SyncProbe", "r.bin",
       "[KernelConfig::seekAndLoadResource]: Can't find the file <r.bin>.\r\n"},
      {"", "tex", "SyncProbe", "r.bin",
       "[KernelConfig::seekAndLoadResource]: Can't find the file <r.bin>.\r\n"},
  };
  for (const auto& c : cases) {
    // Rows share their lines, so one left from the row before would satisfy the check.
    log.clear();
    EXPECT_FALSE(config_.seekAndLoadResource(c.first, c.kind, c.className, c.name, true, false));
    EXPECT_TRUE(log.contains(c.line)) << c.line;
  }
}

}  // namespace
