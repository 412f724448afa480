#pragma once
// Extension packs: optional sets of content that a run may carry (the
// launcher names them with their values); a part of the client that has a
// richer form for a pack asks whether it is enabled.
namespace orvix::kernel {
void ClearExtPacksForTesting();
}

// Registers a pack unless one of that name (without regard to case) is
// there already; the pack is enabled when its value is a number other than
// 0. False when the name was there or is empty.
bool q5Kernel_AddExtPack(const char* name, const char* value);
// False for a name that is not registered.
bool q5Kernel_IsExtPackEnabled(const char* name);
