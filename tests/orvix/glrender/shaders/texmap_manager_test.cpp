/*
 * Checks how the texture map manager turns a type number into a class name, has the kernel create
 * that object, initialises it and files it under its name. A probe class registered under two of
 * the class names records what initialisation was given and can refuse it. Ownership is shared by
 * reference count between the registry and the caller, so the tests also follow the count when a
 * map is looked up or removed.
 */
#include <gtest/gtest.h>

#include "orvix/glrender/shader_registries.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "pass_device.h"
#include "support/capture_appender.h"

namespace orvix::glrender {
namespace {

using orvix::test::CaptureAppender;
using orvix::test::PassDevice;
using orvix::utils::AutoRef;
using Lines = std::vector<std::string>;

// A texture map that remembers its initialisation; the kind refuses the
// name "refused".
class ProbeTexMap : public ITexMap {
 public:
  bool InitTexMap(IRenderDevice* device, const char* name) override {
    initDevice = device;
    initName = name;
    return initName != "refused";
  }
  IRenderDevice* initDevice = nullptr;
  std::string initName;
};

kernel::q5Object* CreateProbe() { return new ProbeTexMap(); }
// The kernel hands back the base pointer. Were it some other class, the cast would give null and
// the delete would do nothing.
void DestroyProbe(kernel::q5Object* object) { delete dynamic_cast<ProbeTexMap*>(object); }

// The kernel and its class registration are set up once for the suite, while device, manager and
// log are new for each test, so names used in one test are free in the next.
class TexMaps : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    q5Kernel_GetKernelServer()->Initialize();  // false when already done
    // Types 0 and 2 have a class here; 1 and 3 have none.
    for (const char* name : {"INormalTexMap", "IAnimatedTexMap"})
      q5Kernel_RegisterObjectType(name, &CreateProbe, &DestroyProbe,
                                  &kernel::q5Object::q5Object_ScriptInterface::Instance());
  }
  // Must stay above the manager, which is built with its address and destroyed before it.
  PassDevice device;
  ITexMapManager maps{&device};
  CaptureAppender log;
};

TEST_F(TexMaps, MadeByClassNameAndRegistered) {
  AutoRef<ITexMap> map = maps.AllocTexMap(TEXMAP_ANIMATED, "water");
  ASSERT_NE(map.get(), nullptr);
  auto* probe = dynamic_cast<ProbeTexMap*>(map.get());
  EXPECT_STREQ(probe->GetClassName(), "IAnimatedTexMap");
  EXPECT_EQ(probe->initDevice, &device);
  EXPECT_EQ(probe->initName, "water");
  EXPECT_EQ(map->getRefCount(), 2);  // the caller's and the registry's
  EXPECT_EQ(maps.LookupTexMap("water"), map.get());
  EXPECT_EQ(maps.LookupTexMap("Water"), nullptr);
  EXPECT_EQ(maps.LookupTexMap(nullptr), nullptr);
  EXPECT_TRUE(log.messages().empty());
}

TEST_F(TexMaps, Refusals) {
  ASSERT_NE(maps.AllocTexMap(TEXMAP_NORMAL, "a").get(), nullptr);
  EXPECT_EQ(maps.AllocTexMap(TEXMAP_NORMAL, nullptr).get(), nullptr);
  EXPECT_EQ(maps.AllocTexMap(TEXMAP_NORMAL, "a").get(), nullptr);
  EXPECT_EQ(maps.AllocTexMap(4, "b").get(), nullptr);
  EXPECT_EQ(maps.AllocTexMap(-1, "b").get(), nullptr);
  // Type 1 is a valid number, so it passes the range check and fails only when no object can be
  // created.
  EXPECT_EQ(maps.AllocTexMap(TEXMAP_LIGHTING, "c").get(), nullptr);  // no class
  EXPECT_EQ(maps.AllocTexMap(TEXMAP_NORMAL, "refused").get(), nullptr);
  // The list is exact: a missing class and a refused initialisation return null without adding a
  // line. The duplicate name is reported with the name, the bad types with their number.
  EXPECT_EQ(log.messages(),
            (Lines{"[ITexMapManager::AllocTexMap] Invalid arguments: 0, 0x00000000.\n",
                   "[ITexMapManager::AllocTexMap] TexMap <a> already exists.\n",
                   "[ITexMapManager::AllocTexMap] Unknown texmap type: 4.\n",
                   "[ITexMapManager::AllocTexMap] Unknown texmap type: -1.\n"}));
  // Only "a" is filed; a map that fails its initialisation must not stay behind under its name.
  EXPECT_EQ(maps.size(), 1u);
}

TEST_F(TexMaps, RemovedMapsLiveOnWhileHeld) {
  AutoRef<ITexMap> map = maps.AllocTexMap(TEXMAP_NORMAL, "sky");
  maps.RemoveTexMap(map.get());
  // Null is accepted and leaves the registry as it is.
  maps.RemoveTexMap(nullptr);
  EXPECT_EQ(maps.LookupTexMap("sky"), nullptr);
  // The registry's reference is gone and the caller's keeps the object alive, so its fields can
  // still be read below.
  EXPECT_EQ(map->getRefCount(), 1);
  EXPECT_EQ(dynamic_cast<ProbeTexMap*>(map.get())->initName, "sky");
}

}  // namespace
}  // namespace orvix::glrender
