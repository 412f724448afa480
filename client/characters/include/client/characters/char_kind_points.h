#pragma once
// What the character kinds ask of the parts around them that the
// characters do not depend on: the clock in seconds, the effect table's
// effects on a character, head tags and texts, the equipment's
// embed effects and the ridden mount, the team member
// records, the equipment dialog's copy of the player options and the
// string table. The parts that answer set the point; until then, and
// whenever it is cleared, the silent point answers nothing and writes one
// Info line per operation and run (the clock and the string table answer
// from the kernel's tick count and the string table). Main thread only.
#include <cstdint>
#include <functional>
#include <span>

#include "client/data/text_format.h"
#include "orvix/kernel/bx_mpid.h"

namespace cvdata {
struct SkillInfoClient;
}
namespace zephrin {
struct TitleInfo;
}

namespace client::characters {

class CClientCharBase;

class CharKindPoints {
 public:
  virtual ~CharKindPoints() = default;

  // Whole seconds of the millisecond tick count.
  virtual uint64_t nowSeconds();
  // The text of a string table entry; null when the table has none.
  virtual const char* findString(const char* key);

  // An effect of the effect table attached to the character at the
  // attachment position code; its id, 0 when none was made.
  virtual uint32_t addEffect(CClientCharBase& character, const char* name, int32_t position);
  // An effect of the effect table on the character's transform at its
  // origin, at the scale given; its id, 0 when none was made.
  virtual uint32_t addEffectAtOrigin(CClientCharBase& character, const char* name, float scale);
  // Whether the effect ends by itself.
  virtual bool isEffectAutoStop(const char* name);
  // Stops an effect with a fade-out of the seconds.
  virtual void stopEffect(uint32_t id, float fadeSeconds);

  // A property of a team member record: 6 HP, 7 MP, 21 EP.
  virtual void updateTeamMemberPro(const orvix::kernel::bxMPID& team, uint8_t member,
                                   uint8_t property, int32_t value);
  // The equipment dialog's copy of the local player's option word.
  virtual void setEquipPlayerSwitch(uint64_t word);
  // Closes the NPC dialog.
  virtual void closeNpcDialog();

  // A battle line of the chat log (channel 9), with whether the character
  // is an NPC and the local player's state.
  virtual void addBattleChatLog(const char* text, bool npc, int32_t userState);
  // The local player's battle: the equipment cells locked and the main
  // view's battle mode, on or off.
  virtual void setUserBattle(bool on);
  // A bit of the local player's display options.
  virtual bool displayOption(int32_t bit);
  // The portraits that show a character: for the local player its own,
  // its team's and the equipment dialog's; for another player the info
  // card's and its team portrait.
  virtual void refreshPlayerPortraits(CClientCharBase& character);
  // The model variant of the character's engine player model.
  virtual void setModelVariant(CClientCharBase& character, int32_t variant);
  // A hint of the string table formatted with the text (the string
  // table's own hint unless a part answers).
  virtual void showStringHint(const char* key, const char* text);
  // A hint of the string table formatted with the arguments.
  virtual void showFormattedHint(const char* key, std::span<const cvdata::FormatArg> args);
  // A property of a pet for the pet dialog, which applies it to the local
  // player's pet.
  virtual void setPetProperty(const orvix::kernel::bxMPID& pet, int32_t id, int32_t value);
  // A client request sent through the connection, wrapped in the world.
  virtual void sendRequest(const uint8_t* bytes, uint32_t length);

  // What the skill dialog says of a skill: whether (and how) it needs a
  // target, whether the caster meets its conditions, and its radius.
  virtual int32_t getSkillNeedTarget(int32_t skill, int32_t level);
  virtual bool skillConditionPasses(CClientCharBase& caster, int32_t skill, int32_t level);
  virtual uint8_t skillRadius(int32_t skill, int32_t level);
  // The skill book's record of the skill at the level; null without one.
  virtual const cvdata::SkillInfoClient* skillRecord(int32_t skill, int32_t level);
  // The world's area selection: started with its kind, key, parameter,
  // radius, caster code and selection type (the skill's need of a target),
  // and the mouse operation running (28 while one is).
  virtual void beginRegionSelect(int32_t kind, uint32_t key, uint32_t parameter, uint8_t radius,
                                 int32_t limit, int32_t type);
  virtual int32_t mouseOperation();
  virtual void endRegionSelect();
  // Whether the main view holds the key down (the engine's key code).
  virtual bool isKeyPressed(uint32_t code);
  // The title record of the item database; null for an unknown id.
  virtual const zephrin::TitleInfo* findTitle(uint32_t id);
  // The look id of an item of the item database (its show value); an
  // unknown item answers the default record's.
  virtual int32_t itemLook(uint32_t id);
  // The shared popup menu: an entry of the caption and value, the menu
  // emptied, and the menu shown at a screen point with the function that
  // gets the value of the entry chosen.
  virtual void addPopMenuItem(const char* caption, uint32_t value);
  virtual void resetPopMenu();
  virtual void popMenu(int32_t x, int32_t y, std::function<void(uint32_t value)> chosen);
};

// Writes the Info line of an operation that nobody answers, once per name
// and run.
void noteUnansweredKindPoint(const char* operation);

// The point in force; never null.
CharKindPoints& charKindPoints();
// Sets the point; null sets the silent one again.
void setCharKindPoints(CharKindPoints* points);

}  // namespace client::characters
