// The installed manufacture services (empty until the client or a test
// installs them).
#include "client/dialogs/social/crafting/manufacture_services.h"

#include <utility>

namespace client::dialogs {
namespace {

ManufactureServices& installed() {
  static ManufactureServices services;
  return services;
}

}  // namespace

void SetManufactureServices(ManufactureServices services) { installed() = std::move(services); }
const ManufactureServices& InstalledManufactureServices() { return installed(); }

}  // namespace client::dialogs
