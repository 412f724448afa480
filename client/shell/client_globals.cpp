// The client's global objects.
#include "client/shell/client_globals.h"

#include <cstdlib>

namespace client::shell {

namespace {
ClientGlobals* globals = nullptr;

void destroyGlobals() {
  delete globals;
  globals = nullptr;
}
}  // namespace

ClientGlobals& BuildClientGlobals() {
  if (globals == nullptr) {
    globals = new ClientGlobals();
    std::atexit(destroyGlobals);
  }
  return *globals;
}

}  // namespace client::shell
