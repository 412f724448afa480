// The characters' hooks in the engine start-up.
#include "orvix/engine/character/character_startup.h"

#include "orvix/engine/character/atlas_layout.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/character_classes.h"
#include "orvix/engine/character/character_player.h"
#include "orvix/engine/character/icharacter.h"
#include "orvix/engine/character/model/nkeyframe.h"
#include "orvix/engine/character/model/nluamodel.h"
#include "orvix/engine/character/model/simple_model.h"
#include "orvix/engine/character/ncharsimple.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/view.h"
#include "orvix/engine/view_scripts.h"

namespace orvix::engine {

void InstallCharacterStartHooks() {
  // The static is initialised on the first call only, so later calls register nothing twice. Calls
  // arriving at the same moment wait until the first has finished.
  static const bool installed = [] {
    InstallCharacterScripts();
    // The character library's file loaders, which the cores ask for by
    // class name.
    RegisterCharacterLoaderClasses();
    SetCharacterEngineClasses();
    SetPlayerEngineClasses();
    SetModelEngineClasses();
    setEngineClass<Nkeyframe>("Nkeyframe", &Nkeyframe::Nkeyframe_ScriptInterface::instance());
    setEngineClass<Nluamodel>("Nluamodel", &Nluamodel::Nluamodel_ScriptInterface::instance());
    // The step is only stored here and runs at teardown, clearing the Ncharsimple core cache
    // before the player caches.
    SetTeardownStep(TeardownStep::kCharacterCaches, [] {
      Ncharsimple::ClearCoreCache();
      ReleasePlayerCaches();
    });
    SetTeardownStep(TeardownStep::kCharacterPools, &Character::releasePools);
    InstallAtlasLayoutConfig();
    // Hands over the characters' pool report as a function pointer, so the view can call it
    // without naming the Character class.
    ViewReportHooks reports;
    reports.characters = &Character::reportPools;
    SetViewReportHooks(reports);
    // The value carries no result; it only gives the static something to hold.
    return true;
  }();
  (void)installed;
}

}  // namespace orvix::engine
