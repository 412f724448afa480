#pragma once
// What the stand-in's Emotes script and the sample's emote table share:
// the emotes the user owns, the other role's line that shows its speech
// bubble, the face and action that the stand-in plays on the user
// whatever the user asked for, and the bar cell of the first emote.
#include <cstdint>

namespace orvix::testpeer {

// The owned emotes, in the order they are given (1246 each): two on the
// book's first page and one that a page of 16 does not hold with them
// when more are owned.
inline constexpr uint8_t kScriptEmotes[] = {1, 2, 17};
// The other role's line on the nearby channel (0).
inline constexpr const char* kEmoteScriptLine = "Nice to see you!";
// The face (the model variant) and the action of every 426.
inline constexpr int8_t kScriptFace = 3, kScriptAction = 5;
// The main bar's cell that the script's list (240, after the emotes) puts
// the first emote on: the last one, which the sample list leaves empty.
inline constexpr uint8_t kEmoteBarPosition = 7;

}  // namespace orvix::testpeer
