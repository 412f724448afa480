// The sounds played with a cap on how many play at once (the footsteps):
// one process-wide list of the handles still playing.
#include <list>

#include "client/characters/client_char_base.h"
#include "client/data/sound_db.h"

namespace client::characters {
namespace {

// More than this many handles still playing refuse a new sound.
constexpr size_t kLimitedSoundsPlaying = 5;

std::list<uint32_t>& limitedSounds() {
  static std::list<uint32_t> handles;
  return handles;
}

// Forgets every handle whose sound the sound table no longer plays.
void pruneLimitedSounds() {
  const cvdata::SoundDB& sounds = cvdata::SoundDB::instance();
  limitedSounds().remove_if([&](uint32_t handle) { return !sounds.isTagPlaying(handle); });
}

}  // namespace

uint32_t CClientCharBase::playLimitedSound(const char* name,
                                           const orvix::math::Vector3f& position) {
  pruneLimitedSounds();
  if (limitedSounds().size() > kLimitedSoundsPlaying) return 0;
  const int32_t handle = cvdata::SoundDB::instance().playSoundByNameScript(name, true, &position,
                                                                           false, nullptr, false);
  if (handle == 0) return 0;
  limitedSounds().push_back(static_cast<uint32_t>(handle));
  return static_cast<uint32_t>(handle);
}

size_t CClientCharBase::limitedSoundCount() {
  pruneLimitedSounds();
  return limitedSounds().size();
}

}  // namespace client::characters
