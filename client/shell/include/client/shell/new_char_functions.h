#pragma once
// The scripts' free function of the character creation: "selectNewCharIsMale".

namespace client::shell {

// Whether the creation dialog's sex is 0 (male); true while there is no
// creation dialog, whose sex starts at 0.
bool SelectNewCharIsMale();

// Puts the function into the second group of the client functions, once.
void installNewCharFunctions();

}  // namespace client::shell
