// The network layer's start: its transport models join the object factory.
#include "compio/net_tcp_compio.h"
#include "nblock/net_tcp_nblock.h"
#include "orvix/kernel/flat_objects.h"
#include "select/net_tcp_select.h"

namespace orvix::netio {
namespace {

// Registers the three transport models with the kernel's object factory, each under its name with
// a create function, a destroy function and its script interface. The two templates give every
// model its own pair of plain functions with the signatures the factory takes.
template <typename Model>
orvix::kernel::q5Object* createModel() {
  return new Model();
}

template <typename Model>
void destroyModel(orvix::kernel::q5Object* object) {
  // An object of another type casts to null, and deleting null does nothing.
  delete dynamic_cast<Model*>(object);
}

}  // namespace

bool NetIO_Init() {
  q5Kernel_RegisterObjectType("NetTCPSelect", &createModel<NetTCPSelect>,
                              &destroyModel<NetTCPSelect>,
                              &NetTCPSelect_ScriptInterface::instance());
  q5Kernel_RegisterObjectType("NetTCPNBlock", &createModel<NetTCPNBlock>,
                              &destroyModel<NetTCPNBlock>,
                              &NetTCPNBlock_ScriptInterface::instance());
  q5Kernel_RegisterObjectType("NetTCPCompIO", &createModel<NetTCPCompIO>,
                              &destroyModel<NetTCPCompIO>,
                              &NetTCPCompIO_ScriptInterface::instance());
  return true;
}

}  // namespace orvix::netio
