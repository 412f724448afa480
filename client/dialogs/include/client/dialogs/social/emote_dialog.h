#pragma once
// CDlgEmote, the emote book ("emote.xml"): the emotes the player owns,
// sixteen to a page, each a cell with the emote's icon and a name; a
// click performs the emote (request 1249). The book keeps the owned set
// (one bit per emote id 1..255, 32 bytes) that the server changes with
// 1246 and 1248, reads each emote's icon, name and description from the
// script table "Emote", and answers the other dialogs' questions about
// emotes (owned, learnable, name, icon, tooltip, drag record). Main
// thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "client/hud/settings/group_dialog.h"
#include "orvix/kernel/autoref.h"

struct lua_State;
namespace luabind {
class scope;
}

namespace orvix::engine {
class GUI_cell;
class Widget;
struct GUIEvent;
struct SuPrompt;
}  // namespace orvix::engine
namespace client::hud {
class ActionBarInfo;
}

namespace client::dialogs {

inline constexpr int32_t kEmoteCells = 16;
inline constexpr size_t kEmoteListPlaces = 256;
inline constexpr uint8_t kNoEmote = 0xFF;
inline constexpr size_t kEmoteBitBytes = 32;

struct EmoteInfo {
  uint8_t id = 0;
  int32_t icon = 0;
  std::string name;
  std::string description;
};

// Makes the book the message table's handler of 1246, 1248 and 1250, or
// removes it.
void LinkEmoteMessages(bool link);
// The book's answer to one of them: 0 handled, 1 refused, -1 another id.
int HandleEmoteMessage(uint16_t id, const uint8_t* message, uint32_t length);

// The class "CDlgEmote" for the scripts ("checkEmote", "checkLearnEmote",
// "learnEmote"; ids outside 0-255 are none), and the global "DLG_EMOTE",
// the book (made when set).
luabind::scope emoteDialogClass();
void SetEmoteDialogGlobal(lua_State* L);

class CDlgEmote : public SingleDialog<CDlgEmote, client::hud::CGroupDialog> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgEmote";
  static constexpr std::string_view kLayout = "emote.xml";

  CDlgEmote();
  ~CDlgEmote() override;

  // ---- the window ----
  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  // The tab group first; then left clicks on the close button, the page
  // buttons and the cells (2 when handled).
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Refreshes (without the scripts) only when the shown state changes.
  void Show(bool show, bool withSound) override;

  // ---- the owned set ----
  // Whether the id's bit is set; id 0 logs and answers false.
  bool checkEmote(uint8_t id) const;
  // "Emote.checkLearnCondition" (a non-boolean answer is false), then not
  // owned yet; the refusals show their hints when showHint.
  bool checkLearnEmote(uint8_t id, bool showHint);
  void learnEmote(uint8_t id);
  void doEmote(uint8_t id);
  const std::array<uint8_t, kEmoteBitBytes>& ownedBits() const { return bits_; }
  // The owned set as the player's record gives it (no refresh).
  void setOwnedBits(const std::array<uint8_t, kEmoteBitBytes>& bits) { bits_ = bits; }

  // ---- the emotes' texts ----
  // "Emote.readEmoteInfo" (id): true when it gave a table; fields of
  // another type read as 0 or empty.
  bool readEmoteInfo(uint8_t id, EmoteInfo& out);
  std::string getEmoteName(uint8_t id) const;
  int32_t getEmoteIcon(uint8_t id) const;
  // The description as a tooltip line; false when the emote is unknown.
  bool addEmotePrompt(uint8_t id, orvix::engine::SuPrompt* prompt) const;
  // One of the sixteen cells: kind 25, the cell's emote id, the cell index.
  bool getDragInfo(orvix::engine::Widget* widget, client::hud::ActionBarInfo& drag) const;

  // ---- the list and its pages ----
  void rebuildOwnedList(bool loadInfos);
  void refresh(bool loadInfos);
  void showPage(int32_t page);

  // ---- server messages (the whole message); 0 handled, 1 refused ----
  int32_t onA2CAddEmote(const uint8_t* message, uint32_t length);
  int32_t onA2CDelEmote(const uint8_t* message, uint32_t length);
  int32_t onA2CDoEmote(const uint8_t* message, uint32_t length);

  // ---- read-outs ----
  int32_t page() const { return page_; }
  int32_t pageCount() const { return pageCount_; }
  int32_t ownedCount() const { return count_; }
  const std::array<uint8_t, kEmoteListPlaces>& ownedList() const { return list_; }
  const std::map<uint8_t, EmoteInfo>& infos() const { return infos_; }
  orvix::engine::GUI_cell* cell(int32_t index) const;
  orvix::engine::Widget* nameBox(int32_t index) const;
  orvix::engine::Widget* control(std::string_view which) const;

 private:
  std::array<uint8_t, kEmoteBitBytes> bits_{};
  std::array<uint8_t, kEmoteListPlaces> list_{};
  int32_t count_ = 0;
  int32_t page_ = 0;
  int32_t pageCount_ = 0;
  std::map<uint8_t, EmoteInfo> infos_;

  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kEmoteCells> cells_{};
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kEmoteCells> names_{};
  orvix::utils::AutoRef<orvix::engine::Widget> prevPage_, nextPage_, pageLabel_, prevLabel_,
      nextLabel_;

  // The id shown in cell i of the current page; kNoEmote when none.
  uint8_t cellEmote(int32_t index) const;
  int32_t cellOf(const orvix::engine::Widget* widget) const;
  // Byte and mask of an id's bit; false (with the log line) for id 0.
  static bool emoteBit(uint8_t id, size_t& byte, uint8_t& mask);
  // Reads the id's information into the map when the script gives it.
  void loadInfo(uint8_t id);
};

}  // namespace client::dialogs
