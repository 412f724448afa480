#pragma once
// The services of the main view that the engine already gives: the frame
// clock, the view update, the script scheduling, the client events, the
// camera, rendering, sleeping and the script custom events. The main view
// that BuildMainView makes starts with these; the other services are
// filled by their owners.
#include "client/view/view_services.h"

namespace client::view {

class MyView;

void FillEngineServices(MyView& view, ViewServices& services);

}  // namespace client::view
