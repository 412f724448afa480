#pragma once
// The game object's entries of the census of registration points: its six
// points for the parts not built yet, and one entry per part that the
// game calls through the dialogs point ("GameDialogs.CDlgItem"). A dialog
// part is filled once the dialogs point answers every call the game makes
// of it; the client's row marks those it answers.
namespace cvgame::world {

// Declares every point below (again: no change).
void declareGamePoints();

// Writes the census of the points still empty; the game runs it once the
// world is entered.
void writeWorldEntryCensus();

}  // namespace cvgame::world
