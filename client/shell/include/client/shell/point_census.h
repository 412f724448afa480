#pragma once
// The client's census of registration points: every layer's entries
// declared once at start-up, and the listing of the points still empty at
// the end of start-up.
namespace client::shell {

// Declares the points of the engine and of every client layer (again: no
// change).
void DeclareClientPoints();

// Writes the census of the points still empty; start-up runs it once it
// is complete.
void WriteStartupCensus();

}  // namespace client::shell
