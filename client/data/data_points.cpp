// The data tables' entries of the census of registration points.
#include "client/data/data_points.h"

#include "client/data/effect_res.h"
#include "client/data/item_texts.h"
#include "client/data/sound_db.h"
#include "client/data/text_outputs.h"
#include "orvix/kernel/points.h"

namespace cvdata {
namespace {

using orvix::kernel::DeclarePoint;

// Declares the data tables' connection points to the kernel, each under a name and with the
// feature it belongs to. declareDataPoints is the entry: it runs the list for TextOutputs, then
// the one for ItemTextWorld, then declares the effect and sound objects itself. Members of the two
// structs go through small templates that pair the struct's getter with a member pointer, while
// the objects bring their own test for a non-null pointer.
template <typename Member>
void declareOutput(const char* name, const char* feature, Member TextOutputs::*member) {
  // The getter is passed as a function, not called here, so this line takes no copy of the struct
  // or its member.
  orvix::kernel::DeclareMemberPoint(name, feature, &GetTextOutputs, member);
}

// Member is deduced from the pointer, so callbacks with different signatures share this one
// helper. The struct is fixed, so a member of TextOutputs does not compile here.
template <typename Member>
void declareTextAnswer(const char* name, const char* feature, Member ItemTextWorld::*member) {
  orvix::kernel::DeclareMemberPoint(name, feature, &GetItemTextWorld, member);
}

// The compiler checks the member pointer but not the quoted name beside it, so renaming a member
// means changing both by hand.
void declareTextOutputs() {
  declareOutput("TextOutputs.chatSystemLine", "the chat log", &TextOutputs::chatSystemLine);
  declareOutput("TextOutputs.chatLine", "the chat log", &TextOutputs::chatLine);
  declareOutput("TextOutputs.gameHint", "the game hints", &TextOutputs::gameHint);
  declareOutput("TextOutputs.centralHint", "the game hints", &TextOutputs::centralHint);
  declareOutput("TextOutputs.messageBox", "the message boxes", &TextOutputs::messageBox);
}

void declareItemTextAnswers() {
  using W = ItemTextWorld;
  // These features own several entries each, and the constants keep their wording identical from
  // one entry to the next.
  constexpr const char* kSkillBook = "the skill book";
  constexpr const char* kQuestLog = "the quest log";
  constexpr const char* kInventory = "the inventory dialog";
  constexpr const char* kEquipment = "the equipment dialog";
  declareTextAnswer("ItemTextWorld.skillRecord", kSkillBook, &W::skillRecord);
  declareTextAnswer("ItemTextWorld.hasSkillLevel", kSkillBook, &W::hasSkillLevel);
  declareTextAnswer("ItemTextWorld.buffName", "the buff records", &W::buffName);
  declareTextAnswer("ItemTextWorld.emoteName", "the emote dialog", &W::emoteName);
  declareTextAnswer("ItemTextWorld.ownsEmote", "the emote dialog", &W::ownsEmote);
  declareTextAnswer("ItemTextWorld.hasCard", "the monster book", &W::hasCard);
  declareTextAnswer("ItemTextWorld.testCondition", kInventory, &W::testCondition);
  declareTextAnswer("ItemTextWorld.wearsItem", kEquipment, &W::wearsItem);
  declareTextAnswer("ItemTextWorld.cooldownRemain", "the game's cooldowns", &W::cooldownRemain);
  declareTextAnswer("ItemTextWorld.isTaskFinished", kQuestLog, &W::isTaskFinished);
  declareTextAnswer("ItemTextWorld.hasTask", kQuestLog, &W::hasTask);
  declareTextAnswer("ItemTextWorld.taskName", kQuestLog, &W::taskName);
  declareTextAnswer("ItemTextWorld.professionName", "the profession table", &W::professionName);
  declareTextAnswer("ItemTextWorld.professionLevel", "the profession dialog", &W::professionLevel);
  declareTextAnswer("ItemTextWorld.playerMoney", "the user property record", &W::playerMoney);
  declareTextAnswer("ItemTextWorld.canBeSigned", kInventory, &W::canBeSigned);
  declareTextAnswer("ItemTextWorld.shopPriceColourKey", "the NPC shop", &W::shopPriceColourKey);
  declareTextAnswer("ItemTextWorld.clearItemExtraPrompt", "the game's item prompts",
                    &W::clearItemExtraPrompt);
  declareTextAnswer("ItemTextWorld.addEquipComparePrompt", kEquipment, &W::addEquipComparePrompt);
}

}  // namespace

// A new member of either struct is not picked up by itself: it needs its own line in the matching
// list above.
void declareDataPoints() {
  declareTextOutputs();
  declareItemTextAnswers();
  // The lambda calls the getter each time it runs, so its answer follows the manager set at that
  // moment rather than the one present at declaration.
  DeclarePoint("EffectManager", "the scene effects of the effect table",
               [] { return GetEffectManager() != nullptr; });
  DeclarePoint("EffectCharacters", "the characters' attachment points of the effect table",
               [] { return GetEffectCharacters() != nullptr; });
  // Output and world are declared apart because each has its own getter, so one can be present
  // while the other is still null.
  DeclarePoint("AudioOutput", "the sound device of the sound table",
               [] { return GetAudioOutput() != nullptr; });
  DeclarePoint("SoundWorld", "the listener and characters of the sound table",
               [] { return GetSoundWorld() != nullptr; });
}

}  // namespace cvdata
