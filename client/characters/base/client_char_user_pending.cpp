// The local player's contact and gathering requests whose bodies are still
// being written: each writes one Info line the first time it is reached
// and does nothing.
#include "client/characters/client_char_user.h"
#include "client/data/absent_part_notes.h"

namespace client::characters {

namespace {

void notePending(const char* name, const char* operation) {
  static cvdata::AbsentPartNotes notes("CClientCharUser");
  notes.note(name, operation);
}

}  // namespace

void CClientCharUser::moveToEntityAndContact(CClientCharBase*, int32_t, int32_t) {
  notePending("moveToEntityAndContact", "walking to a character to contact it");
}
void CClientCharUser::npcContactOver() {
  notePending("npcContactOver", "ending the contact with an NPC");
}
void CClientCharUser::requestStartGather() {
  notePending("requestStartGather", "the gathering request");
}

}  // namespace client::characters
