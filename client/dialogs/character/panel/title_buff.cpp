// The worn title's buff-bar entry.
#include "client/dialogs/character/title_buff.h"

#include "client/data/item_db.h"
#include "client/data/su_prompt_lines.h"
#include "zephrin/game_records.h"

namespace client::dialogs {

namespace {
constexpr uint8_t kNoTitle = 255;
}

TitleBuff::~TitleBuff() {
  // An entry the bar lists must leave it before it goes.
  if (client::hud::DlgBuffer* bar = client::hud::DlgBuffer::existing()) bar->removeBuff(this);
}

bool TitleBuff::isActive(uint8_t& /*reportedType*/) { return true; }

bool TitleBuff::describe(orvix::engine::SuPrompt& content) {
  if (record_.cTitle == kNoTitle) return false;
  cvdata::SuPromptLines lines(content);
  return cvdata::ItemDBClient::instance().createTitlePrompt(record_.cTitle, &lines);
}

}  // namespace client::dialogs
