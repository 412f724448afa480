// The client's dialog port: the equipment dialog's operations.
#include "client/shell/dialog_port_wiring.h"

#include "client/dialogs/character/equip_dialog.h"

namespace client::shell {

namespace {
class ClientPort : public cvgame::world::GameDialogPort {
 public:
  void enableEquip() override {
    if (client::dialogs::CDlgEquip* equip = client::dialogs::CDlgEquip::Instance())
      equip->enableEquip();
  }
};
}  // namespace

cvgame::world::GameDialogPort& ClientDialogPort() {
  static ClientPort port;
  return port;
}

}  // namespace client::shell
