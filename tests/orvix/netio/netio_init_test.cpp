// The transport models join the object factory under their class names.
#include <gtest/gtest.h>

#include "compio/net_tcp_compio.h"
#include "nblock/net_tcp_nblock.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "select/net_tcp_select.h"

namespace {

TEST(NetIOInit, ClientModelIsCreatedByClassName) {
  q5Kernel_GetKernelServer()->Initialize();  // false when already done
  EXPECT_TRUE(orvix::netio::NetIO_Init());
  EXPECT_TRUE(orvix::netio::NetTCP::initialize());
  orvix::kernel::AutorefObject object = q5Kernel_CreateObject("NetTCPNBlock");
  auto* model = dynamic_cast<orvix::netio::NetTCPNBlock*>(object.get());
  ASSERT_NE(model, nullptr);
  EXPECT_STREQ(model->GetClassName(), "NetTCPNBlock");
  // The model's table adds nothing of its own: lookups fall through to the
  // object's attributes.
  auto& table = orvix::netio::NetTCPNBlock_ScriptInterface::instance();
  EXPECT_EQ(table.GetAttribCount(),
            orvix::kernel::q5Object::q5Object_ScriptInterface::Instance().GetAttribCount());
  EXPECT_NE(table.GetAttribAccessor("ClassName"), nullptr);
  EXPECT_EQ(q5Kernel_CreateObject("NetTCPNoSuchModel").get(), nullptr);
}

// The two server-style models join under their own names and tables.
TEST(NetIOInit, ServerModelsAreCreatedByClassName) {
  q5Kernel_GetKernelServer()->Initialize();
  EXPECT_TRUE(orvix::netio::NetIO_Init());
  orvix::kernel::AutorefObject select = q5Kernel_CreateObject("NetTCPSelect");
  EXPECT_NE(dynamic_cast<orvix::netio::NetTCPSelect*>(select.get()), nullptr);
  orvix::kernel::AutorefObject compio = q5Kernel_CreateObject("NetTCPCompIO");
  EXPECT_NE(dynamic_cast<orvix::netio::NetTCPCompIO*>(compio.get()), nullptr);
  EXPECT_NE(static_cast<void*>(&orvix::netio::NetTCPSelect_ScriptInterface::instance()),
            static_cast<void*>(&orvix::netio::NetTCPCompIO_ScriptInterface::instance()));
  EXPECT_EQ(orvix::netio::NetTCPCompIO_ScriptInterface::instance().GetAttribCount(),
            orvix::kernel::q5Object::q5Object_ScriptInterface::Instance().GetAttribCount());
}

}  // namespace
