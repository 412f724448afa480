// The chat log's channel filter dialog and its two files.
#include "client/hud/common/channel_config.h"

#include <tinyxml.h>

#include "client/config/local_file.h"
#include "client/config/user_config.h"
#include "client/data/string_res.h"
#include "client/hud/common/dialog_controls.h"
#include "orvix/engine/config.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/xml_file.h"

namespace client::hud {

// Maps a tab number to the string-table key of its title. Numbers outside 0 to 4 get a key as
// well, so setChannel can look up the result without a check.
const char* ChannelTabTitleKey(int32_t tab) {
  switch (tab) {
    case 0: return "CHANNEL_NORMAL";
    case 1: return "CHANNEL_TEAM";
    case 2: return "CHANNEL_GUILD";
    case 3: return "CHANNEL_WISPER";
    case 4: return "CHANNEL_BATTLE";
    default: return "CHANNEL_UNKNOW";
  }
}

DlgChannelConfig::DlgChannelConfig() = default;

DlgChannelConfig::~DlgChannelConfig() {
  boxes_.clear();
  config_.clear();
  defaults_.clear();
}

std::string DlgChannelConfig::defaultsPath() {
  return orvix::engine::Config::instance().getConfigPath() + kDefaultsFile;
}

std::string DlgChannelConfig::playerPath() {
  return orvix::engine::Config::instance().getGameConfigPath() + kPlayerFile;
}

// The boxes are bound first because setCheckbox at the end ticks them. boxes_[box.kind] creates
// the entry even if the control is not found, so later code tests both the entry and its pointer.
void DlgChannelConfig::onInitDlg() {
  BindControl(*this, title_, "channel_config.lable.title");
  BindControl(*this, ok_, "channel_config.button.OK");
  BindControl(*this, default_, "channel_config.button.default");
  for (const KindBox& box : kKindBoxes) BindControl(*this, boxes_[box.kind], box.control);

  // The result is not needed: without a defaults file defaults_ stays empty, and the tabs come
  // from the player's file alone.
  loadConfig(defaults_, defaultsPath());
  if (!loadConfig(config_, playerPath())) {
    config_ = defaults_;
  } else {
    // A tab the player's file leaves out would show nothing at all.
    for (const auto& [tab, switches] : defaults_) config_.try_emplace(tab, switches);
  }
  setCheckbox();
}

// False covers a missing file, one that does not load and one without a root element. In these
// cases target is unchanged, and onInitDlg falls back to the defaults.
bool DlgChannelConfig::loadConfig(ChannelConfig& target, const std::string& path) {
  // A player who never pressed OK has no file of his own: not an error.
  if (!q5Kernel_IsFileExist(path.c_str())) return false;
  TiXmlDocument document;
  if (!LoadXML(path.c_str(), document)) return false;
  return ReadChannelConfig(document, target);
}

// Copies switches to the boxes and changes neither map. A box whose kind is not in switches keeps
// its tick. The operation name serves only the log line.
void DlgChannelConfig::showSwitches(const ChannelSwitches& switches, const char* operation) {
  for (const auto& [kind, shown] : switches) {
    const auto box = boxes_.find(kind);
    if (box == boxes_.end() || !box->second) {
      orvix::kernel::LogError("[DlgChannelConfig::%s] _ChkChannels[%d] not found!\r\n", operation,
                              kind);
      continue;
    }
    box->second->setChecked(shown);
  }
}

void DlgChannelConfig::setCheckbox() { showSwitches(config_[currentTab_], "setCheckbox"); }

// Only the boxes change here. config_ takes the default values when OK runs saveConfig.
void DlgChannelConfig::setDefault() { showSwitches(defaults_[currentTab_], "setDefault"); }

// Choosing the current tab again returns early and so keeps ticks not yet saved. Moving to another
// tab redraws the boxes from config_, and unsaved ticks are lost.
void DlgChannelConfig::setChannel(int32_t tab) {
  if (tab == currentTab_) return;
  currentTab_ = tab;
  if (title_) title_->setCaption(cvdata::StringRes::instance().getString(ChannelTabTitleKey(tab)));
  setCheckbox();
}

// Reads the boxes into the current tab only, then writes all tabs, since the file is replaced as a
// whole. config_ changes before the file is written, so tabShows follows the new ticks at once.
void DlgChannelConfig::saveConfig() {
  for (auto& [kind, shown] : config_[currentTab_]) {
    const auto box = boxes_.find(kind);
    if (box == boxes_.end() || !box->second) {
      orvix::kernel::LogError("[DlgChannelConfig::saveConfig] _ChkChannels[%d] not found!\r\n",
                              kind);
      // The switch keeps its earlier value and is still written to the file.
      continue;
    }
    shown = box->second->isChecked();
  }
  TiXmlDocument document;
  BuildChannelConfigDocument(config_, document);
  const std::string path = playerPath();
  // This and the folder creation below must come before SaveXML, which needs a writable target in
  // an existing folder.
  client::config::MakeLocalFileWritable("DlgChannelConfig::saveConfig", path,
                                        client::config::UserConfig::instance().paths().localFolder);
  // A new local folder may not have its configuration folder yet.
  if (orvix::kernel::q5VFS* files = q5Kernel_GetKernelServer()->GetFileSystem())
    files->ForceCreateDir(orvix::engine::Config::instance().getGameConfigPath().c_str());
  SaveXML(path.c_str(), document);
}

// Uses find, not [], so asking about an unknown tab or kind adds nothing to config_. Both count as
// not shown.
bool DlgChannelConfig::tabShows(int32_t tab, int32_t kind) const {
  const auto switches = config_.find(tab);
  if (switches == config_.end()) return false;
  const auto shown = switches->second.find(kind);
  return shown != switches->second.end() && shown->second;
}

int32_t DlgChannelConfig::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick) return 0;
  const orvix::engine::Widget* widget = event->widget.get();
  const orvix::engine::Widget* close =
      getWindow() != nullptr ? getWindow()->getCloseButton().get() : nullptr;
  // Must precede the comparisons: a null widget would equal a control that was not bound, or the
  // missing close button, and trigger its action.
  if (widget == nullptr) return 2;
  if (widget == close) {
    // Hides without saveConfig, so config_ and the player's file stay as they were.
    Show(false, true);
  } else if (widget == ok_.get()) {
    saveConfig();
    Show(false, true);
  } else if (widget == default_.get()) {
    // The dialog stays open, and the player still has to press OK to keep the defaults.
    setDefault();
  }
  return 2;
}

}  // namespace client::hud
