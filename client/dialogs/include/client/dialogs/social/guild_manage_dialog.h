#pragma once
// CDlgGuildManage ("guildmanage.xml"), the chairman's window for the
// guild's texts: the six rank names, each with its own send button, and
// the announcement with OK (send) and Cancel (empty the box). It only
// edits and sends; the copy takes the new texts when the server confirms
// them. Hints, the word filter and the requests go through the guild
// windows' port. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class Widget;
struct GUIEvent;
}  // namespace orvix::engine

namespace client::dialogs {

class CDlgGuildManage : public SingleDialog<CDlgGuildManage> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgGuildManage";
  static constexpr std::string_view kLayout = "guildmanage.xml";
  static constexpr int32_t kRanks = 6;
  // The longest rank name and announcement sent, in bytes.
  static constexpr size_t kMostRankNameBytes = 21;
  static constexpr size_t kMostAnnounceBytes = 512;

  ~CDlgGuildManage() override;

  bool OnCreate(bool show, bool topMost) override;
  // Binds the 15 controls; a missing one stays null.
  void onInitDlg() override;
  // Left clicks: the close button hides, a rank button sends its name (and
  // reports the click as not handled), OK sends the announcement, Cancel
  // empties it.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  void setAnnounceText(const std::string& text);
  void setRankNameText(int32_t rank, const std::string& text);
  // Nothing for a null text.
  void setGuildNameText(const char* text);

  // Request 483 for the rank (0..5); false when refused.
  bool sendRankName(int32_t rank, const std::string& text);
  // Request 461 with the announcement box's text; false when refused.
  bool sendAnnounce();

  orvix::engine::Widget* control(const char* name) { return findCtrl(name); }
  std::string announceText() const;
  std::string rankNameText(int32_t rank) const;

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgGuildManage() = default;

  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kRanks> rankButtons_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kRanks> rankEdits_;
  orvix::utils::AutoRef<orvix::engine::Widget> okButton_;
  orvix::utils::AutoRef<orvix::engine::Widget> cancelButton_;
  orvix::utils::AutoRef<orvix::engine::Widget> guildNameLabel_;
  orvix::utils::AutoRef<orvix::engine::Widget> guildNameText_;
  orvix::utils::AutoRef<orvix::engine::Widget> announceEdit_;
  orvix::utils::AutoRef<orvix::engine::Widget> announceBackground_;
};

}  // namespace client::dialogs
