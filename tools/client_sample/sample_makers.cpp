/*
 * Joins the rows that each area appends into one table and finds a maker in it by exact name.
 */
#include "sample_makers.h"

#include "sample_audio.h"
#include "sample_avatar.h"
#include "sample_craft_icons.h"
#include "sample_decals.h"
#include "sample_emote_icons.h"
#include "sample_home_icons.h"
#include "sample_screen.h"
#include "sample_skill_icons.h"
#include "sample_talk.h"
#include "sample_valley.h"

namespace orvix::sample {

const std::vector<SampleMakerRow>& SampleMakers() {
  // Built on the first call and kept until the program ends, so later calls return the same rows.
  static const std::vector<SampleMakerRow> rows = [] {
    std::vector<SampleMakerRow> all;
    // Each area's makers, one line an area.
    AddAudioMakers(all);
    AddAvatarMakers(all);
    AddValleyMakers(all);
    AddScreenMakers(all);
    AddDecalMakers(all);
    AddSkillIconMakers(all);
    AddCraftIconMakers(all);
    AddEmoteIconMakers(all);
    AddHomeIconMakers(all);
    AddTalkMakers(all);
    return all;
  }();
  return rows;
}

SampleMaker FindSampleMaker(const std::string& name) {
  // Rows are tried in the order they were added, so the first of two equal names would win.
  for (const SampleMakerRow& row : SampleMakers())
    if (name == row.name) return row.make;
  return nullptr;
}

}  // namespace orvix::sample
