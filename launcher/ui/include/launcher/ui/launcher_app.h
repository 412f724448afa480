#pragma once
// The launcher program: start-up, self-update, shortcuts, install records,
// then the page host's main loop.
namespace launcher::ui {

// Runs the launcher with the program's arguments; returns its exit code.
int LauncherMain(int argc, char** argv);

}  // namespace launcher::ui
