// The audio manager's and the background music's places in the view's
// frame and teardown.
#include "orvix/engine/audio/aud_manager.h"
#include "orvix/engine/audio/bg_music.h"
#include "orvix/engine/view.h"

namespace orvix::engine {

void installAudioViewSteps() {
  GetViewFrameHooks().audioUpdate = [](uint32_t tick, float interval) {
    if (audManager* manager = audManager::existing()) manager->update(tick, interval);
  };
  GetViewFrameHooks().musicUpdate = [](float interval) { BGMusic::instance().tick(interval); };
  SetTeardownStep(TeardownStep::kMusic, [] { BGMusic::instance().shutdown(); });
  SetTeardownStep(TeardownStep::kAudio, &audManager::destroyInstance);
}

}  // namespace orvix::engine
