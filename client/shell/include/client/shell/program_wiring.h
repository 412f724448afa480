#pragma once
// What the program cv_clients installs before its start-up runs, kept out
// of its entry so that the tests reach the same installation: the classes
// of the engine's modules with the object factory, the kernel step's hooks
// (the classes, the character textures' sizes), the remote store's
// background fetcher, and the user
// configuration's and the script values' reach into the main view, the
// audio, the chat log and the characters. Main thread only.
#include "client/shell/client_display.h"
#include "client/shell/init_client.h"

namespace client::view {
class MyView;
}

namespace client::shell {

// The image, render and network classes, the scene's and world's start-up
// hooks, the effect and audio classes, the font system (which registers
// the engine's classes) and the interface toolkit's widgets and nodes,
// which the dialog layouts and message boxes create by class name.
void RegisterClientClasses();

// The kernel step's hooks: RegisterClientClasses, and without the "hdtex"
// pack the single-batch avatars' merged textures take the smaller sizes.
InitClientHooks ProgramInitClientHooks();

// The display steps' start of the remote store's background fetcher (an
// Info line when "/data" is no remote store).
void AddRemoteStoreHooks(DisplayHooks& hooks);

// The user configuration's pages apply their settings to the main view,
// the audio and the chat log's system lines; the script values append the
// battle music to the main view and hand the characters their readers;
// the view saves the configuration through it.
void WireUserConfigAndScriptValues(client::view::MyView& view);

// The character previews' figures: player characters made for the preview
// over display figures (MakePreviewFigure).
void WireCharacterPreview();

}  // namespace client::shell
