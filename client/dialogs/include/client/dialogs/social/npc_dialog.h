#pragma once
// CDlgNPC, the conversation window of an NPC ("npcdialog.xml"): a
// portrait, a title with the NPC's name, a rich text whose links are the
// conversation's choices, and the guild name input of the guild NPC. A
// clicked link is a decimal value that goes to the game's NPC page, the
// contact again, the task scripts or a built-in service menu of the NPC's
// type. Closing the window ends the contact, which the server hears of
// (request 254); a choice that only hides it keeps the contact for the
// service window it opens. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "client/hud/common/mission_text.h"
#include "orvix/kernel/autoref.h"

namespace client::characters {
class CClientCharBase;
}
namespace orvix::engine {
class GUI_edit;
class GUI_editlog;
class Widget;
struct GUIEvent;
}  // namespace orvix::engine

namespace client::dialogs {

// A link's data text as a C library's atoi reads it (blanks, a sign,
// digits, anything after them ignored), the value kept within the 32-bit
// range: a longer digit run gives INT32_MAX or INT32_MIN; a text that is no
// number gives 0.
int32_t ReadLinkValue(const char* text);

class CDlgNPC : public SingleDialog<CDlgNPC> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgNPC";
  static constexpr std::string_view kLayout = "npcdialog.xml";
  static constexpr int32_t kGuildNameBytes = 31;
  // The guild NPC's start page: the level and balance a founder needs.
  static constexpr int32_t kGuildFounderLevel = 20;
  static constexpr int32_t kGuildFounderBalance = 100000;
  // The guild rank of a master.
  static constexpr int32_t kGuildMasterRank = 5;
  // Request 452 and its kinds at the guild NPC.
  static constexpr uint16_t kGuildLeaveRequest = 452;

  CDlgNPC();
  ~CDlgNPC() override;

  // ---- dialog hooks ----
  bool OnCreate(bool show, bool topMost) override;
  // Binds the four controls (a missing or mistyped one stays null): the
  // content without auto-scroll, the guild name input hidden with its
  // byte limit of 31.
  void onInitDlg() override;
  // The close button and a right click close; a link of the content is
  // decoded; a left press on the content is taken. 2 when handled.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Showing hides the quest log first. Hiding in the game stage with a
  // user and outside the game's dialog reset hides and empties the guild
  // name input. Hiding never ends the contact by itself.
  void Show(bool show, bool withSound) override;
  // Ends the contact of the local player; hides nothing itself.
  void OnDismiss() override;

  // ---- the window ----
  // Hides the dialog (contact kept) when it exists.
  static void hideDialog();
  // Ends the contact (request 254), then hides the dialog.
  void closeDialog();
  // The title: "NPC_DIALOG_NAME" formatted with the name.
  void setNpcName(const char* name);
  // The portrait of an NPC character, or of a look id (with an Error line
  // for a null NPC, an unknown look or a missing picture).
  void SetPortrait(client::characters::CClientCharBase* npc);
  void SetPortraitByLookID(uint32_t lookId);

  // ---- the content ----
  // The text (internal code page) expanded and shown with its links;
  // kept for restoreContent; "BeginnersGuide.onDlgNPCContentChange" told.
  void SetDlgContent(const char* text);
  // The last content shown again (the service windows hand the
  // conversation back with it).
  void restoreContent();
  const std::u16string& lastContent() const { return lastContent_; }

  // ---- the choices ----
  // The decoded value of a clicked link.
  void onLinkValue(int32_t value);
  // A choice by the user's contact type: the service menu of the NPC's
  // type, else the task scripts.
  void OnDlgNPCClickMenu(int32_t value);
  // The built-in service menus of NPC types 18, 19, 20, 27, 31, 33 and 39.
  // handled comes back false (and false is answered) for any other type;
  // a value a listed type does not know does nothing, still handled.
  bool _onItemPetGuildNPCMenu(int32_t value, uint32_t npcType, bool& handled);
  // The guild NPC's first page: the start texts for a master, or for a
  // user of level 20 with a balance of 100000; "GUILD_NPC_NOT_AVAILABLE"
  // with both limits otherwise. Formatted whole.
  std::string buildGuildNpcStartText() const;

  orvix::engine::GUI_editlog* content() const;
  orvix::engine::Widget* title() const { return title_.get(); }
  orvix::engine::GUI_edit* guildNameInput() const;
  orvix::engine::Widget* portrait() const { return portrait_.get(); }

 private:
  // The guild, social contact and battlefield menus; true when the value
  // is one of theirs.
  bool guildNpcMenu(int32_t value);
  bool socialNpcMenu(int32_t value);
  void battlefieldMenu(int32_t value);
  // The content replaced by a string table text, or by the start page.
  void showGuildPage(const char* key);
  void showGuildInput(bool show);
  // Request 452 with the kind, then the dialog closes.
  void sendGuildLeave(uint8_t kind);
  // Shows the portrait picture of a look record; the form names the log.
  void showPortraitPicture(const std::string& picture, const int32_t (&rect)[4], const char* form);
  // Only hides (the contact stays).
  void hide();

  orvix::utils::AutoRef<orvix::engine::Widget> content_;
  orvix::utils::AutoRef<orvix::engine::Widget> title_;
  orvix::utils::AutoRef<orvix::engine::Widget> guildNameInput_;
  orvix::utils::AutoRef<orvix::engine::Widget> portrait_;
  client::hud::TextSegmentReader transform_;
  std::u16string lastContent_;
};

}  // namespace client::dialogs
