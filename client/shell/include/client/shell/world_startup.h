#pragma once
// The world's part of the client start-up: the height field's entry in the
// engine's class table, and client regions narrowed by their polygon soups
// through the engine's region collision models.
namespace client::shell {

// Call with the class registrations, before the font system hands the
// engine's class table to the object factory; calling it again changes
// nothing.
void InstallWorldStartHooks();

}  // namespace client::shell
