#pragma once
// The pet page's neighbours in the running client: the home storage's,
// the pet skill panel's and the player trade's parts of the neighbour
// table, the portrait's pet button, the one drop classifier of a pet drag
// (the pet page's, which knows the home pet store's two grids) and the
// held Ctrl key of the pet actions, read from the view's key state. Main
// thread only.
#include <cstdint>

namespace orvix::engine {
class Widget;
}

namespace client::shell {

void WirePetNeighbours();

// The pet page's classifier of a pet drag's widget when the page exists,
// else the home pet store's two grids alone.
bool ClassifyPetDropWidget(orvix::engine::Widget* widget, int32_t cell, uint8_t& kind,
                           int32_t& slot);

}  // namespace client::shell
