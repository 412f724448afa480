// Stand-ins for the queue's sorting and drawing until the drawing side lands.
#include "orvix/engine/render_queue.h"

namespace orvix::engine {

void RenderQueue::sortQueue() {}

void RenderQueue::draw(orvix::glrender::IRenderDevice* /*device*/) {}

}  // namespace orvix::engine
