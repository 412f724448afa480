#pragma once
// DlgChannelConfig ("channelconfig.xml"): the chat log's channel filter.
// The chat log has five tabs (0 normal, 1 team, 2 guild, 3 whisper, 4
// battle); the dialog keeps for each tab which chat kinds it shows, with a
// check box per kind (0 normal, 1 team, 2 guild, 3 whisper, 7 GM, 8 NPC, 9
// battle, 10 system), and edits one tab at a time.
//
// On creation it reads the shipped defaults ("default_channel_config.xml"
// in the engine's data configuration folder) and the player's file
// ("channel_config.xml" in the game configuration folder); without a
// player's file (or one without "root") the defaults stand in, and a tab
// the player's file leaves out takes its defaults. OK stores the boxes of
// the shown tab and writes the whole configuration to the player's file,
// made writable first when it is a regular file inside the local folder;
// the default button puts the tab's defaults into the boxes only. A tab's
// kinds are the ones its files list: a box of a kind the tab does not list
// keeps what it showed. The chat log asks tabShows for every line it adds;
// a switch that is not there counts as hidden. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "client/hud/common/channel_config_file.h"
#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/dialog.h"

namespace orvix::engine {
class GUI_button;
class GUI_checkbox;
class GUI_label;
}  // namespace orvix::engine

namespace client::hud {

class DlgChannelConfig : public FamilyDialog<DlgChannelConfig> {
 public:
  static constexpr std::string_view kFamilyClass = "DlgChannelConfig";
  static constexpr const char* kDefaultsFile = "default_channel_config.xml";
  static constexpr const char* kPlayerFile = "channel_config.xml";

  // A chat kind with a check box, and the box's control.
  struct KindBox {
    int32_t kind;
    const char* control;
  };
  // In the order the boxes are bound.
  static constexpr std::array<KindBox, 8> kKindBoxes = {{
      {0, "channel_config.checkbox.normal"},
      {1, "channel_config.checkbox.team"},
      {2, "channel_config.checkbox.guild"},
      {3, "channel_config.checkbox.wisper"},
      {10, "channel_config.checkbox.system"},
      {7, "channel_config.checkbox.GM"},
      {8, "channel_config.checkbox.NPC"},
      {9, "channel_config.checkbox.battle"},
  }};

  ~DlgChannelConfig() override;
  // Binds the controls, reads both files and shows tab 0's switches.
  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  // Adds the file's switches to the target (ReadChannelConfig); false when
  // the file cannot be read or has no "root".
  static bool loadConfig(ChannelConfig& target, const std::string& path);
  // The boxes of the current tab into the configuration, then the whole
  // configuration written to the player's file.
  void saveConfig();
  // The current tab's defaults, respectively switches, into the boxes.
  void setDefault();
  void setCheckbox();
  // The tab to edit: its title and switches; the current tab again
  // changes nothing.
  void setChannel(int32_t tab);

  ChannelConfig& getConfig() { return config_; }
  const ChannelConfig& getConfig() const { return config_; }
  const ChannelConfig& defaults() const { return defaults_; }
  int32_t currentTab() const { return currentTab_; }
  // Whether the tab shows lines of the chat kind; false for a switch the
  // configuration does not hold.
  bool tabShows(int32_t tab, int32_t kind) const;

  // The virtual paths of the two files.
  static std::string defaultsPath();
  static std::string playerPath();

 private:
  friend class orvix::engine::CDlgSingleton;
  DlgChannelConfig();

  // The switches into the boxes; a kind without a box is logged under the
  // operation's name.
  void showSwitches(const ChannelSwitches& switches, const char* operation);

  orvix::utils::AutoRef<orvix::engine::GUI_label> title_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> ok_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> default_;
  std::map<int32_t, orvix::utils::AutoRef<orvix::engine::GUI_checkbox>> boxes_;
  int32_t currentTab_ = 0;
  ChannelConfig config_;
  ChannelConfig defaults_;
};

// The string table's key of a tab's name ("CHANNEL_UNKNOW" for an id
// without a tab).
const char* ChannelTabTitleKey(int32_t tab);

}  // namespace client::hud
