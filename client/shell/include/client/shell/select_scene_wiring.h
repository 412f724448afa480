#pragma once
// The selection stage's scene: "/data/level/select/select.3sg", loaded on
// the first showing into a group under the scene's own transform; shown as
// the view's level, with the transform that holds the role figures under
// the view's characters, and the sound table's selection music. Main
// thread only.
namespace client::view {
class MyView;
}

namespace orvix::engine {
class Group;
}

namespace client::shell {

inline constexpr const char* kSelectSceneFile = "/data/level/select/select.3sg";

// Fills the selection's scene hooks (show, hide, release).
void WireSelectScene(client::view::MyView& view);

// The group the role figures hang in: the scene's role transform once the
// scene was shown, else the view's characters.
orvix::engine::Group* SelectFigureGroup(client::view::MyView& view);

}  // namespace client::shell
