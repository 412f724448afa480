// Every test of this program runs on an X display (its own Xvfb when none).
#include "support/x_display.h"
#include "support/x_display_leaks.h"

namespace {
const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new orvix::test::XDisplayEnvironment);
}
