#pragma once
// Per-node render hooks, run around every draw of a node's batches. Nodes
// find them by name ("nodecolor", "hilight"); a node never owns them.
namespace orvix::engine {

class RenderCallback {
 public:
  virtual ~RenderCallback() = default;
  // The name nodes look the callback up by; never null.
  virtual const char* name() const = 0;
};

// The shared colour callback that tinted nodes carry ("nodecolor"). One
// instance for the process, made on first use; it draws with the node's
// effective colour once the renderer gives it its drawing steps.
class DefaultNodeColorCallback : public RenderCallback {
 public:
  static DefaultNodeColorCallback& instance();
  const char* name() const override { return "nodecolor"; }
};

}  // namespace orvix::engine
