#pragma once
// The engine's registration points in the kernel's census: the view's
// frame steps and teardown steps, its input sink, the engine script steps
// and reports, and the kernel's script hooks.
#include "orvix/engine/view.h"
#include "orvix/engine/view_scripts.h"

namespace orvix::engine {

// Declares every point below (again: no change).
void DeclareEnginePoints();

// The census names of a teardown step and an engine script step
// ("TeardownStep.kGuiManager"); "" for a value out of range.
const char* TeardownStepPointName(TeardownStep step);
const char* EngineScriptStepPointName(EngineScriptStep step);

}  // namespace orvix::engine
