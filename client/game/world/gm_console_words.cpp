// The GM console's command table: each word with its number, the
// permission bit it tests and whether it needs arguments. The numbers are
// the console's own (0 to 25, then 101 to 147); the requests they send
// carry command codes of their own.
#include <string>
#include <unordered_map>

#include "gm_console.h"

namespace cvgame::world {

namespace {

// Turns a typed console word into its GmWord row: command number, permission mask and whether
// arguments must follow. The constant table is copied into a hash map at the first lookup, and
// findGmWord answers from that map. The number ties a row to GmConsole::runRequest and runHome,
// which choose the request by number and never see the word. For instance "kick" gives 21, which
// runRequest sends as text request 19.
struct GmWordRow {
  const char* word;
  GmWord row;
};

constexpr bool kNeeds = true;

// Changing a number here sends its word to another command. Words may share a mask, as teleport
// and teleportgroup share 0x2, and a mask of 0 names no bit. Words must stay distinct, because
// emplace keeps the first row of a repeated word and drops the later one.
constexpr GmWordRow kGmWords[] = {
    {"help", {0, 0, false}},
    {"reload", {1, 0, kNeeds}},
    {"additem", {2, 0x1, kNeeds}},
    {"addpet", {3, 0x1, kNeeds}},
    {"teleport", {4, 0x2, kNeeds}},
    {"battle", {5, 0x4, kNeeds}},
    {"learnskill", {6, 0x8, kNeeds}},
    {"forgetskill", {7, 0x8, kNeeds}},
    {"learnpro", {8, 0x10, kNeeds}},
    {"learnrecipe", {9, 0x10, kNeeds}},
    {"rebirth", {10, 0x20, false}},
    {"learnpetskill", {11, 0x10, kNeeds}},
    {"luarenew", {12, 0, false}},
    {"view", {13, 0, kNeeds}},
    {"reduceendure", {14, 0, false}},
    {"levelup", {15, 0x80, kNeeds}},
    {"killmonster", {16, 0, false}},
    {"broadcast", {17, 0x100, kNeeds}},
    {"playercount", {18, 0x200, false}},
    {"petlevelup", {19, 0x400, kNeeds}},
    {"petinfo", {20, 0, false}},
    {"kick", {21, 0x800, kNeeds}},
    {"summon", {22, 0x1000, kNeeds}},
    {"addcoin", {23, 0x2000, kNeeds}},
    {"movespeed", {24, 0, false}},
    {"teleportgroup", {25, 0x2, kNeeds}},
    {"video", {101, 0, false}},
    {"battlewin", {102, 0x4, false}},
    {"battleescape", {103, 0x4, false}},
    {"battleroledead", {104, 0x4, false}},
    {"battlepetdead", {105, 0x4, false}},
    {"battlerolepetdead", {106, 0x4, false}},
    {"nospeaking", {107, 0x4000, kNeeds}},
    {"lockrole", {108, 0x8000, kNeeds}},
    {"lockaccount", {109, 0x8000, kNeeds}},
    {"addpoint", {110, 0x80, kNeeds}},
    {"addpetpoint", {111, 0x80, kNeeds}},
    {"effect", {112, 0, kNeeds}},
    {"camera", {113, 0, kNeeds}},
    {"woyaoqian", {114, 0x1, kNeeds}},
    {"act", {115, 0, false}},
    {"bloom", {116, 0, false}},
    {"charlook", {117, 0, false}},
    {"taskcomplete", {118, 0, false}},
    {"vsmob", {119, 0x4, kNeeds}},
    {"effecttext", {120, 0, false}},
    {"npcstate", {121, 0x2000, kNeeds}},
    {"mail", {122, 0, false}},
    {"mall", {123, 0, false}},
    {"portrait3d", {124, 0, false}},
    {"openbook", {125, 0x4, false}},
    {"functest", {126, 0x40, kNeeds}},
    {"playeraround", {127, 0, false}},
    {"lua", {128, 0x40, kNeeds}},
    {"invisible", {129, 0, kNeeds}},
    {"crash", {130, 0x4, false}},
    {"showbonus", {131, 0, false}},
    {"co", {132, 0, kNeeds}},
    {"addrp", {133, 0x80, kNeeds}},
    {"sethomechecktime", {134, 0x1, kNeeds}},
    {"sethomefeedtime", {135, 0x1, kNeeds}},
    {"homeweekcheck", {136, 0x1, false}},
    {"sethomelimit", {137, 0x1, false}},
    {"setextdata", {138, 0x80, kNeeds}},
    {"clearextdata", {139, 0x80, false}},
    {"effect2", {140, 0, kNeeds}},
    {"addmercenary", {141, 0x1, kNeeds}},
    {"kill", {142, 0x1, false}},
    {"modifyreputation", {143, 0x1, kNeeds}},
    {"addnpc", {144, 0x1, kNeeds}},
    {"revive", {145, 0x80, false}},
    {"learnemote", {146, 0, false}},
    {"roll", {147, 0, false}},
};

const std::unordered_map<std::string, GmWord>& gmWordMap() {
  // Built once, on the first call, with other threads made to wait. Nothing changes the map
  // afterwards, so pointers to its rows stay valid.
  static const std::unordered_map<std::string, GmWord> words = [] {
    std::unordered_map<std::string, GmWord> made;
    for (const GmWordRow& row : kGmWords) made.emplace(row.word, row.row);
    return made;
  }();
  return words;
}

}  // namespace

const GmWord* findGmWord(std::string_view word) {
  const auto& words = gmWordMap();
  // The map is keyed by std::string, so the view is copied for the search. The match is exact and
  // case counts: "Kick" finds nothing and gives null.
  const auto found = words.find(std::string(word));
  return found != words.end() ? &found->second : nullptr;
}

}  // namespace cvgame::world
