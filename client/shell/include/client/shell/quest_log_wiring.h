#pragma once
// The quest log in the running client: its messages from the game's
// message table, the inventory's quest parts and the item texts' quest
// answers. Main thread only.

namespace client::shell {

// Links the quest log's messages and fills the inventory's quest parts
// and the item texts' answers.
void WireQuestLog();

}  // namespace client::shell
