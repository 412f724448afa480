#pragma once
// The server messages whose handler is the local player: while the game
// lives they reach its user (none: not handled).
namespace cvgame::world {

class CGame;

// The game's user answers the messages of the rows that name it.
void attachUserMessages(CGame& game);
// Undoes attachUserMessages.
void detachUserMessages();

}  // namespace cvgame::world
