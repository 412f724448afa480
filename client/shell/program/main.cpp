// cv_clients: the game client. The launcher starts it with the name of the
// launch block as its only argument.
#include <exception>
#include <string>
#include <vector>

#include "client/shell/client_globals.h"
#include "client/shell/client_startup.h"
#include "client/shell/init_client.h"
#include "platform/locale.h"

int main(int argc, char** argv) {
  platform::initialiseProcessLocale();
  client::shell::ClientGlobals& globals = client::shell::BuildClientGlobals();
  try {
    globals.link.AttachFromEnvironment();
    // The steps of the subsystems that have landed; the others take their
    // failure path.
    client::shell::StartupSteps steps;
    steps.startWebServices = [&globals](const client::shell::LaunchParams& params) {
      return globals.heartbeat->StartHeartBeat(
          [&params](const std::string& key) { return params.Get(key); },
          globals.connection->sAccount);
    };
    steps.initClient = [](client::shell::ClientStartup& startup) {
      client::shell::InitClient(startup, client::shell::InitClientHooks{});
    };
    client::shell::ClientStartup startup(globals.link, globals.watchdog, steps,
                                         client::shell::LauncherClosedBeforeReady,
                                         globals.connection.get());
    return startup.AppStart(std::vector<std::string>(argv + 1, argv + argc));
  } catch (...) {
    client::shell::TerminateSelf();
  }
}
