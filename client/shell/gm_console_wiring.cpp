// The GM console's targets of the client: a file's effect script, read
// through the virtual file system (bounded like the data tables), runs in
// the effects manager.
#include "client/shell/gm_console_wiring.h"

#include <string>

#include "client/data/data_files.h"
#include "orvix/engine/effects/se_mgr.h"

namespace client::shell {

namespace {

class ClientConsoleTargetsImpl : public cvgame::world::GmConsoleTargets {
 public:
  bool runEffectScriptFile(const std::string& file) override {
    std::string text;
    if (cvdata::ReadVirtualFile(file.c_str(), text, failures_) != cvdata::ReadResult::Read)
      return false;
    orvix::engine::SEMgr::instance().AddScript(text.c_str());
    return true;
  }

 private:
  cvdata::FileFailureLog failures_;
};

}  // namespace

cvgame::world::GmConsoleTargets& ClientConsoleTargets() {
  static ClientConsoleTargetsImpl targets;
  return targets;
}

}  // namespace client::shell
