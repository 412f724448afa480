#pragma once
// The interface's part in the main view's clear, while the view's device
// still stands: the GUI manager goes (its widgets, shaders and fonts), the
// glyph pages give their textures and texture maps back to the device, and
// the font system stops. Without them the pages outlive the device and go
// only with the process.
namespace orvix::engine {

// Fills the view's teardown steps kGuiManager, kTextTextures and
// kGlyphFonts; calling it again changes nothing. SetTeardownStep(step,
// nullptr) takes a step off again.
void InstallGuiViewTeardown();

}  // namespace orvix::engine
