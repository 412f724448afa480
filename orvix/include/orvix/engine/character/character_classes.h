#pragma once
// Registers the character loader classes with the kernel's factory by
// name ("CalSKLoadHelper", "CalMeshLoadHelper", "CalActionLoadHelper",
// "ResSkinSlotVector"), with q5Object's table as their type id. The
// engine's class array takes these entries over when it lands; until then
// start-up code and tests call this after the kernel has started.
namespace orvix::engine {

void RegisterCharacterLoaderClasses();

}  // namespace orvix::engine
