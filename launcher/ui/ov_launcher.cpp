// ov_launcher: the launcher program.
#include "launcher/ui/launcher_app.h"

int main(int argc, char** argv) { return launcher::ui::LauncherMain(argc, argv); }
