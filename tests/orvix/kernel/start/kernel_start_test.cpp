// The process's own kernel from before start-up to after shutdown. This
// program holds only this test, so the kernel is not started when it begins.
#include "orvix/kernel/kernel_start.h"

#include <gtest/gtest.h>

#include <string>

#include "orvix/kernel/core_config.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_dir.h"
#include "orvix/kernel/kernel_hooks.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace {

using namespace orvix::kernel;

class Plain : public q5Object {};
q5Object* createPlain() { return new Plain; }
void destroyPlain(q5Object* object) { delete object; }

void registerPlain() {
  q5Kernel_RegisterObjectType("Plain", &createPlain, &destroyPlain,
                              &q5Object::q5Object_ScriptInterface::Instance());
}

int g_slotCalls = 0;
int g_shutdownCalls = 0;

TEST(KernelLifetime, RequestsBeforeStartUpAreIgnoredAndWorkAfterIt) {
  orvix::test::TempDir logs;
  CoreConfig::instance().setStringVar("logdir", logs.path().c_str());
  SetKernelScriptHooks({[] { ++g_slotCalls; }, [] { ++g_shutdownCalls; }});
  ASSERT_FALSE(q5Kernel_GetKernelServer()->IsInitialized());

  // Before start-up: nothing is served, nothing crashes.
  registerPlain();  // lost
  EXPECT_FALSE(q5Kernel_CreateObject("Plain"));
  EXPECT_FALSE(q5Kernel_LoadResource("Plain", "/a.txt", true, 0, true));
  EXPECT_FALSE(q5Kernel_IsDirectory("/var"));
  EXPECT_EQ(q5Kernel_OpenFile("/var/a", 1), nullptr);
  char buffer[16];
  EXPECT_EQ(CombinePath("/a", nullptr, buffer, sizeof buffer), nullptr);
  q5Kernel_PushCurrentDirectory();
  q5Kernel_PopCurrentDirectory();
  EXPECT_EQ(q5Kernel_GetFrameCount(), 0u);
  EXPECT_STREQ(q5Kernel_GetKernelDir(), CapturedKernelDir());

  // The main thread is known once the kernel has started on it.
  EXPECT_EQ(MainThreadId(), std::thread::id());
  orvix::test::CaptureAppender log;
  EXPECT_TRUE(_InitKernelSystem());
  EXPECT_EQ(MainThreadId(), std::this_thread::get_id());
  EXPECT_EQ(g_slotCalls, 1);
  EXPECT_TRUE(log.contains("Orvix kernel initialized.\n"));
  EXPECT_TRUE(q5Kernel_IsDirectory("/var/pool/objects"));
  EXPECT_EQ(q5Kernel_GetFrameCount(), 1u);
  EXPECT_EQ(q5Kernel_GetKernelDir(), CapturedKernelDir());  // the same text, kept by the server
  EXPECT_FALSE(q5Kernel_CreateObject("Plain"));             // its registration was lost
  registerPlain();
  EXPECT_TRUE(q5Kernel_CreateObject("Plain"));

  q5Kernel_UpdateFrame();
  EXPECT_EQ(q5Kernel_GetFrameCount(), 2u);
  EXPECT_NE(FrameTick(), 0u);

  _ShutdownKernelSystem();
  EXPECT_EQ(g_shutdownCalls, 1);
  EXPECT_FALSE(q5Kernel_GetKernelServer()->IsInitialized());
  EXPECT_FALSE(q5Kernel_CreateObject("Plain"));
  EXPECT_FALSE(q5Kernel_IsDirectory("/var"));
  CoreConfig::instance().setStringVar("logdir", "");
  SetKernelScriptHooks({});
}

}  // namespace
