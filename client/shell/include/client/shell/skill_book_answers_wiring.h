#pragma once
// The skill book's answers to the item texts and the dialogs' neighbour
// table: a skill's record at a level with its name and description, the
// local player's learned levels, a buff's name, the learn check of a
// skill's level, the learned entry of an index and a skill's name. The
// book is the client's skill database: an answer makes it when it is not
// made yet. Main thread only.

namespace client::shell {

// Fills the answers, once at start-up (filling them again changes
// nothing).
void WireSkillBookAnswers();

}  // namespace client::shell
