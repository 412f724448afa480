// The emote, face and action, and appearance change messages on any
// bytes: each step is a byte picking one of the eight messages (1245,
// 1246, 1248, 1249, 1250, 425, 426, 748), then a u16 length and that many
// bytes after the message's id. A message that decodes encodes back to
// the bytes it read; a refused one leaves nothing written. Reads stay
// within the message under ASan.
// The server's messages among them (1246, 1248, 1250, 426) also go to a
// headless emote book and action grid with fixed tables, the book then
// turned to the page the body's last byte names. After every step each
// place of the book's list below its count holds an owned id and every
// place beyond it none, the pages cover the count, the page is one of
// them, and every entry of the grid has both of its command words.
#include <lauxlib.h>
#include <lua.h>

#include <luabind/object.hpp>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "client/characters/client_char_player.h"
#include "client/dialogs/social/emote_dialog.h"
#include "client/dialogs/social/emote_services.h"
#include "client/dialogs/social/face_dialog.h"
#include "client/game/messages/emote_messages.h"
#include "headless_gui.h"
#include "message_recode.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_manager.h"
#include "support/layout_writer.h"
#include "support/temp_dir.h"

namespace {

namespace msg = cvgame::msg;

constexpr std::array<uint16_t, 8> kMessages = {
    msg::kEmoteLearn,  msg::kEmoteAdd,          msg::kEmoteDelete, msg::kEmoteDo,
    msg::kEmotePlayed, msg::kFaceActionRequest, msg::kFaceAction,  msg::kShellChange};

void fail(const char* what) {
  std::fprintf(stderr, "emote message invariant broken: %s\n", what);
  std::abort();
}

using client::dialogs::CDlgEmote;
using client::dialogs::CDlgFace;
using orvix::test::LayoutControl;

constexpr uint32_t kKnownPlayer = 7;

std::string bookLayout() {
  LayoutControl window{"window", "emote", {0, 0, 320, 400}};
  auto add = [&](const char* type, const std::string& id) {
    window.children.push_back({type, id, {8, 8, 32, 32}});
  };
  for (int32_t i = 0; i < client::dialogs::kEmoteCells; ++i) {
    add("cell", "emote.cell." + std::to_string(i));
    add("editlog", "emote.editlog." + std::to_string(i) + ".name");
  }
  for (const char* id : {"emote.button.prevpage", "emote.button.nextpage"}) add("button", id);
  for (const char* id : {"emote.label.page", "emote.label.prevpage", "emote.label.nextpage"})
    add("label", id);
  for (int32_t tab = 0; tab < 3; ++tab) add("checkbox", "emote.checkbox." + std::to_string(tab));
  return orvix::test::WriteAttributeLayout({window});
}

std::string gridLayout() {
  LayoutControl window{"window", "face", {0, 0, 200, 120}};
  window.children.push_back({"cell", "face.cell.action", {4, 4, 192, 112}});
  return orvix::test::WriteAttributeLayout({window});
}

// Two faces and two actions, one with a sound.
constexpr const char* kActionIcons =
    "<root>"
    "<actionicon icon=\"1\" action=\"1\" type=\"0\" prompt=\"smile\" prompt2=\"grin\"/>"
    "<actionicon icon=\"2\" action=\"2\" type=\"1\" sound=\"4\" prompt=\"wave\" "
    "prompt2=\"hi\"/>"
    "<actionicon icon=\"3\" action=\"3\" type=\"0\" prompt=\"frown\" prompt2=\"sad\"/>"
    "<actionicon icon=\"4\" action=\"4\" type=\"1\" prompt=\"bow\" prompt2=\"thanks\"/>"
    "</root>";

// The emotes below 200 are known; the others have no table, and 100 a
// table of the wrong field types.
constexpr const char* kEmoteScript =
    "Emote = {} "
    "function Emote.readEmoteInfo(id) "
    "  if id >= 200 then return nil end "
    "  if id == 100 then return {_nIcon = 'x', _sName = 5} end "
    "  return {_nIcon = id, _sName = 'e' .. id, _sDesc = 'd' .. id} end "
    "function Emote.checkLearnCondition(who, id, hint) return id % 2 == 1 end "
    "function Emote.refreshEmoteList() end "
    "function Emote.doEmote(who, id) end";

void writeFile(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fputs(text.c_str(), file);
  std::fclose(file);
}

void mount(const char* at, const std::string& folder) {
  q5Kernel_CreateDirectory(at);
  if (!q5Kernel_MountVFS(at, orvix::kernel::VFS_TYPE_PHYSICS, folder.c_str())) std::abort();
}

struct Dialogs {
  orvix::test::TempDir gui;
  orvix::test::TempDir config;
  std::unique_ptr<client::characters::CClientCharPlayer> other;
  CDlgEmote* book = nullptr;
  CDlgFace* grid = nullptr;
};

Dialogs& dialogs() {
  static Dialogs& made = *[] {
    auto* d = new Dialogs;
    startHeadlessGui();
    q5Kernel_CreateDirectory("/data");
    mount("/data/gui", d->gui.root());
    mount("/data/config", d->config.root());
    writeFile(d->gui.root() + "/emote.xml", bookLayout());
    writeFile(d->gui.root() + "/face.xml", gridLayout());
    writeFile(d->config.root() + "/actionicon.xml", kActionIcons);
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    if (L == nullptr || luaL_dostring(L, kEmoteScript) != 0) std::abort();
    d->other = std::make_unique<client::characters::CClientCharPlayer>(0);
    client::dialogs::EmoteServices s;
    s.send = [](const uint8_t*, uint32_t) {};
    s.showHint = [](const char*) {};
    s.formatText = [](const char*, const std::string& words) { return "page " + words; };
    s.numberInWords = [](int32_t value) { return std::to_string(value); };
    s.userScriptObject = [](lua_State* state) { return luabind::object(state, std::string("me")); };
    s.playerScriptObject = [](lua_State* state, const msg::Mpid& id) {
      if (id.words[0] != kKnownPlayer) return luabind::object();
      return luabind::object(state, std::string("other"));
    };
    s.player = [d](const msg::Mpid& id) -> client::characters::CClientCharBase* {
      return id.words[0] == kKnownPlayer ? d->other.get() : nullptr;
    };
    s.userActionTimed = [] { return false; };
    s.userForbidsActions = [] { return false; };
    s.playUserSound = [](uint16_t) { return uint32_t{1}; };
    s.soundPlaying = [](uint32_t) { return false; };
    client::dialogs::SetEmoteServices(s);
    d->book = CDlgEmote::Instance();
    d->grid = CDlgFace::Instance();
    if (d->book == nullptr || d->grid == nullptr) std::abort();
    if (d->grid->entries().size() != 4) fail("the grid's table not loaded");
    return d;
  }();
  return made;
}

void checkBook(const CDlgEmote& book) {
  const int32_t count = book.ownedCount();
  if (count < 0 || count > static_cast<int32_t>(client::dialogs::kEmoteListPlaces))
    fail("an owned count beyond the list");
  for (int32_t place = 0; place < static_cast<int32_t>(client::dialogs::kEmoteListPlaces);
       ++place) {
    const uint8_t id = book.ownedList()[static_cast<size_t>(place)];
    if (place < count && !book.checkEmote(id)) fail("a list place holds an id not owned");
    if (place >= count && id != client::dialogs::kNoEmote) fail("a place beyond the count holds");
  }
  const int32_t pages = (count + client::dialogs::kEmoteCells - 1) / client::dialogs::kEmoteCells;
  if (book.pageCount() != pages) fail("the pages do not cover the count");
  if (book.page() < 0 || book.page() >= std::max(pages, 1)) fail("a page out of range");
}

void checkGrid(const CDlgFace& grid) {
  for (const client::dialogs::ActionIcon& entry : grid.entries())
    if (entry.word.empty() || entry.word2.empty()) fail("an entry without both words");
}

// The server's messages on the dialogs, the book then turned.
void play(uint16_t id, const msg::Bytes& message) {
  Dialogs& d = dialogs();
  const auto* bytes = message.data();
  const auto length = static_cast<uint32_t>(message.size());
  switch (id) {
    case msg::kEmoteAdd: d.book->onA2CAddEmote(bytes, length); break;
    case msg::kEmoteDelete: d.book->onA2CDelEmote(bytes, length); break;
    case msg::kEmotePlayed: d.book->onA2CDoEmote(bytes, length); break;
    case msg::kFaceAction: d.grid->onA2CFaceAction(bytes, length); break;
    default: return;
  }
  if (message.size() > 2) d.book->showPage(static_cast<int8_t>(message.back()));
  checkBook(*d.book);
  checkGrid(*d.grid);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t at = 0;
  while (at + 3 <= size) {
    const uint16_t id = kMessages[data[at] % kMessages.size()];
    const size_t length = static_cast<size_t>(data[at + 1] | data[at + 2] << 8);
    at += 3;
    const size_t body = length < size - at ? length : size - at;
    msg::Bytes message{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    message.insert(message.end(), data + at, data + at + body);
    fuzz_messages::RecodedLength(&msg::reencodeEmote, message, &fail);
    play(id, message);
    at += body;
  }
  return 0;
}
