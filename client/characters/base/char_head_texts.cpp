// The head texts of a character: the name, guild and prefix lines and when
// they show, the captain tag of its team and the team head icon.
#include <lua.h>

#include <string>

#include "actor/actor_call.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_pet.h"
#include "client/characters/head_text_rules.h"
#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "orvix/engine/font/ntextsegment.h"
#include "orvix/engine/group.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "zephrin/team.h"

namespace client::characters {

namespace {

using orvix::engine::Ntextsegment;
using NodeRef = orvix::utils::AutoRef<orvix::engine::Node>;

// The kernel name of the main view's group that carries the name texts.
constexpr const char* kOverlayRootName = "MyView::m_lpRootName";
constexpr const char* kHeadTextFont = "charname";
// These numbers index _aSceneNodes, the overlay's nodes and _aHeadTextColor alike. The head layout
// reads _aSceneNodes with plain 0, 1 and 2, so a change of order must be made there too.
constexpr int kNameLine = 0, kGuildLine = 1, kPrefixLine = 2;
constexpr uint8_t kNoTitle = 0xFF;
constexpr uint8_t kNoTeamMember = 255;
constexpr int32_t kCaptainTag = 1;

// Display option bits of the local player.
constexpr int32_t kShowOwnNames = 3;
constexpr int32_t kShowPlayerNames = 5;
constexpr int32_t kShowNpcNames = 6;

bool option(int32_t bit) { return charKindPoints().displayOption(bit); }

// Whether the options show the character's name in the world.
bool optionShowsName(CClientCharBase& character) {
  // Types without a case, vehicles among them, answer false; their names then depend on the mouse
  // or the show-all state tested in refreshHeadText.
  switch (character._nCharType) {
    case CHARTYPE_PLAYER: return option(kShowPlayerNames);
    case CHARTYPE_USER: return option(kShowOwnNames);
    case CHARTYPE_PET:
    case CHARTYPE_LANSQUENET:
      // A pet follows the own-names option only when its master is the local user. One without a
      // master counts as another player's.
      return option(character._pMaster != nullptr &&
                            character._pMaster == characterWorld().GetUser()
                        ? kShowOwnNames
                        : kShowPlayerNames);
    case CHARTYPE_NPC: {
      auto* npc = dynamic_cast<CClientCharNPC*>(&character);
      // A failed cast gives type 0, which is not a hover-named type, so the option alone decides.
      return option(kShowNpcNames) && !isHoverNamedNpcType(npc != nullptr ? npc->getNPCType() : 0);
    }
    case CHARTYPE_NPCCORPSE: {
      // A corpse takes its kind from the world's NPC info, looked up by its DBID.
      const NpcWorldInfo* info = characterWorld().npcInfo(character.getDBID());
      return option(kShowNpcNames) && !isHoverNamedNpcType(info != nullptr ? info->kind : 0);
    }
    case CHARTYPE_MONSTER: return option(kShowNpcNames);
    case CHARTYPE_MERCENARY: return true;
    default: return false;
  }
}

// The string table key of a pet's quality score.
const char* petPrefixKey(uint32_t score) {
  // The bands must stay in descending order because the first one reached wins. A score of 800
  // misses 950 and 850 and takes PET_PRIFIX3 at 750; 99 misses them all and falls through to
  // PET_PRIFIX8.
  static const struct {
    uint32_t least;
    const char* key;
  } kBands[] = {{950, "PET_PRIFIX1"}, {850, "PET_PRIFIX2"}, {750, "PET_PRIFIX3"},
                {600, "PET_PRIFIX4"}, {500, "PET_PRIFIX5"}, {300, "PET_PRIFIX6"},
                {100, "PET_PRIFIX7"}};
  for (const auto& band : kBands)
    if (score >= band.least) return band.key;
  return "PET_PRIFIX8";
}

// A missing key gives a visible message with the key in it instead of an empty string, so it shows
// up in the name line itself.
std::string stringOf(const char* key) {
  const char* text = charKindPoints().findString(key);
  return text != nullptr ? std::string(text) : std::string("Can't find string: ") + key;
}

// The name line: the title, the pet's quality prefix and the name.
std::string nameLineText(CClientCharBase& character) {
  // Built from right to left: the pet prefix goes before the name first, then the title before
  // both. The title is followed by a space; the pet prefix is joined as it stands, so any gap must
  // come from the string table.
  std::string text = character.Name;
  if (character._nCharType == CHARTYPE_PET || character._nCharType == CHARTYPE_LANSQUENET) {
    if (auto* pet = dynamic_cast<CClientCharPet*>(&character))
      text = stringOf(petPrefixKey(pet->_nPetShowValue)) + text;
  }
  if (character._cPrefixKind != kNoTitle) {
    const char* title = cvdata::ItemDBClient::instance().getTitleName(character._cPrefixKind);
    if (title != nullptr && *title != '\0') text = std::string(title) + " " + text;
  }
  return text;
}

// Null both for an empty reference and for a node of another class, so one test covers the two
// cases.
Ntextsegment* textNode(const NodeRef& node) { return dynamic_cast<Ntextsegment*>(node.get()); }

void setShown(const NodeRef& node, bool shown) {
  if (node != nullptr) node->setShow(shown ? 1 : 0);
}

}  // namespace

// NPCs of these types are left out by the NPC names option. Their names show only under the mouse
// or while all names are shown.
bool isHoverNamedNpcType(uint32_t npcType) {
  switch (npcType) {
    case 8:
    case 101:
    case 104:
    case 107:
    case 201:
    case 204:
    case 210:
    case 213: return true;
    default: return false;
  }
}

// The overlay group holds the text nodes as well, so they must be taken out of it when the
// character's texts go. The parent test skips a node that no longer hangs on this group.
CClientCharBase::OverlayTexts::~OverlayTexts() {
  auto* group = dynamic_cast<orvix::engine::Group*>(root.get());
  if (group == nullptr) return;
  for (NodeRef& node : nodes)
    if (node != nullptr && node->getParent() == group) group->remove(node);
}

namespace {

// Head-text node `line` of the character, made when missing: a text of the
// head-text font in the line's colours, hung on the main view's overlay.
Ntextsegment* headTextNode(NodeRef (&nodes)[3], CClientCharBase::OverlayTexts& overlay,
                           const NameColorDef& colour, int line) {
  // An existing node is returned untouched: the font and the colour argument are applied only when
  // a node is made.
  if (Ntextsegment* node = textNode(nodes[line])) return node;
  NodeRef made(q5Kernel_CreateObject("Ntextsegment"));
  auto* text = textNode(made);
  if (text == nullptr) {
    // Static, so the failure is logged once per run and not at each refresh of each character.
    static bool noted = false;
    if (!noted) orvix::kernel::LogError("[CClientCharBase::refreshHeadText] no text node.\r\n");
    noted = true;
    return nullptr;
  }
  text->setFontName(kHeadTextFont);
  text->setTextColour(colour.text[0], colour.text[1], colour.text[2], colour.text[3]);
  text->setOutlineColour(colour.outline[0], colour.outline[1], colour.outline[2],
                         colour.outline[3]);
  // Looked up by name once and then kept; while the lookup finds nothing, the next node made tries
  // again.
  if (overlay.root == nullptr) overlay.root = NodeRef(q5Kernel_FindObject(kOverlayRootName));
  if (auto* group = dynamic_cast<orvix::engine::Group*>(overlay.root.get())) {
    group->append(made);
    // This second reference is what lets ~OverlayTexts find the node and remove it from the group.
    overlay.nodes[line] = made;
  }
  nodes[line] = made;
  return text;
}

}  // namespace

// Decides whether the name and guild lines show and rewrites their texts. The setters for guild
// and title end here, so code that changes another input of these lines has to call it as well.
void CClientCharBase::refreshHeadText() {
  SetNameColor();
  const bool inWorld = _bVisible != 0 && _nCreateKind == kCreateWorld;
  bool shown = inWorld;
  if (shown) {
    const bool byOption = characterWorld().getStage() == kGameStageInGame && optionShowsName(*this);
    // The mouse or the show-all state overrides the options, and also works outside the in-game
    // stage, where byOption is false.
    if (!byOption && characterWorld().mouseOverChar() != this && !characterWorld().showAllNames())
      shown = false;
  }
  // Comes after the override, so a vehicle that does not show its name stays unnamed even under
  // the mouse.
  if (shown && _nCharType == CHARTYPE_VEHICLE && !showsVehicleName()) shown = false;
  // The head layout reads this flag to place or hide the reputation, peerage and head icons, and
  // to choose the anchor of the team icon and head tags.
  _bHeadNameShown = shown ? 1 : 0;

  // The prefix line carries the stall name and depends on _bVisible alone, so it can show while
  // the name and guild lines are hidden.
  if (_bVisible != 0) {
    if (Ntextsegment* prefix =
            headTextNode(_aSceneNodes, _overlayTexts, _aHeadTextColor[kPrefixLine], kPrefixLine)) {
      prefix->setText(_strStallName);
      prefix->setShow(1);
    }
  } else {
    setShown(_aSceneNodes[kPrefixLine], false);
  }

  // The lines are hidden, not destroyed, and keep their old text until a later refresh shows and
  // rewrites them.
  if (!shown) {
    setShown(_aSceneNodes[kNameLine], false);
    setShown(_aSceneNodes[kGuildLine], false);
    return;
  }
  const std::string text = nameLineText(*this);
  if (Ntextsegment* name =
          headTextNode(_aSceneNodes, _overlayTexts, _aHeadTextColor[kNameLine], kNameLine)) {
    name->setText(text);
    name->setShow(1);
  }
  if (Ntextsegment* guild =
          headTextNode(_aSceneNodes, _overlayTexts, _aHeadTextColor[kGuildLine], kGuildLine)) {
    // An empty guild name still gets a shown node. The layout places name and guild only when both
    // nodes exist, and checks the guild's text before anchoring on it.
    guild->setText(GuildName);
    guild->setShow(1);
  }
}

void CClientCharBase::setGuildName(const char* text) {
  GuildName = text != nullptr ? text : "";
  refreshHeadText();
}

void CClientCharBase::SetDesc(const char* text) { setGuildName(text); }

// Passing 0xFF takes the title off the name line.
void CClientCharBase::setTitle(uint8_t titleId) {
  _cPrefixKind = titleId;
  refreshHeadText();
}

void CClientCharBase::setTeam(const zephrin::Team* team) {
  _pTeam = team;
  if (team == nullptr) {
    _cTeamMemberIndex = kNoTeamMember;
    _mpidTeam = orvix::kernel::bxMPID{};
  } else {
    _mpidTeam = team->_MPID;
    for (uint8_t slot = 0; slot < 5; ++slot) {
      // The index is the member slot whose MPID equals this character's. Slot 0 is the captain,
      // which is what turns the captain tag on below.
      if (team->getMemberMPID(slot) == MPID) {
        _cTeamMemberIndex = slot;
        break;
      }
    }
  }
  // The captain tag is head tag 1.
  setHeadTag(kCaptainTag, _cTeamMemberIndex == 0);
}

namespace {

// The team head icon's label, made while the interface runs.
orvix::utils::AutoRef<orvix::engine::Widget> makeTeamHeadIcon() {
  orvix::engine::GUIManager* manager = orvix::engine::GUIManager::existing();
  // Unlike makeHeadWidget, this also waits until the manager is initialized. The empty result
  // leaves _guiTeamHeadIcon unset, so the next setTeamHeadIcon tries again.
  if (manager == nullptr || !manager->isInitialized())
    return orvix::utils::AutoRef<orvix::engine::Widget>();
  const int32_t rect[4] = {0, 0, 0, 0};
  auto widget = manager->createWidget("label", "", "", nullptr, rect, 0);
  if (widget) widget->setEnable(false);
  return widget;
}

}  // namespace

void CClientCharBase::setTeamHeadIcon(int32_t iconId) {
  // Stored before the widget is made, so the target panel still gets the icon when no widget can
  // be created.
  _nTeamHeadIcon = iconId;
  if (_guiTeamHeadIcon == nullptr) _guiTeamHeadIcon = makeTeamHeadIcon();
  if (orvix::engine::Widget* widget = _guiTeamHeadIcon.get()) {
    const cvdata::IconEntry& entry = cvdata::CIconRes::instance().GetIcon(iconId);
    widget->setImageTexture(entry.file.c_str());
    const int32_t texels[4] = {entry.left, entry.top, entry.width, entry.height};
    widget->setImageTexelsAllSlots(texels);
    // The layout places this icon only while it is visible, and never changes its visibility
    // itself.
    widget->setVisible(true);
  }
  updateTeamHeadIcon();
}

void CClientCharBase::hideTeamHeadIcon() {
  if (_guiTeamHeadIcon != nullptr) _guiTeamHeadIcon->setVisible(false);
  // Must be set before the update below, which reads a negative number as "no icon".
  _nTeamHeadIcon = -1;
  updateTeamHeadIcon();
}

void CClientCharBase::updateTeamHeadIcon() {
  CClientCharBase* user = characterWorld().GetUser();
  // The script panel describes the local user's target, so a change on another character is not
  // sent to it.
  if (user == nullptr || user->getTargetObj() != this) return;
  static const char* const kLabel =
      "[CClientCharBase::updateTeamHeadIcon] - TARGETINFO_LUA_C.setTeamHeadIcon";
  orvix::script::ScriptCall("CClientCharBase::updateTeamHeadIcon", [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "TARGETINFO_LUA_C", "setTeamHeadIcon", kLabel, kLabel))
      return;
    if (_nTeamHeadIcon < 0) {
      // Called without arguments when there is no icon.
      detail::protectedCall(L, 0);
      return;
    }
    const cvdata::IconEntry& entry = cvdata::CIconRes::instance().GetIcon(_nTeamHeadIcon);
    lua_pushstring(L, entry.file.c_str());
    for (int32_t value : {entry.left, entry.top, entry.width, entry.height})
      lua_pushnumber(L, value);
    // The count must match the pushes above: the file name plus left, top, width and height.
    detail::protectedCall(L, 5);
  });
}

}  // namespace client::characters
