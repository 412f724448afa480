#pragma once
// The characters' figures on the client's screens: the role list's role
// figures, the creation scene's class figures and the portrait's model,
// each made by the client character factory (a player character) and hung
// under the group the screen names; a screen's figure leaves its group
// when the screen lets it go. Main thread only.
#include <functional>
#include <memory>

#include "client/shell/new_char_scene.h"
#include "client/shell/portrait_3d.h"
#include "client/shell/select_screen.h"

namespace orvix::engine {
class Group;
}

namespace client::view {
class MyView;
}

namespace client::shell {

// The group a screen's figures hang under (null: they stand in no scene).
using FigureGroup = std::function<orvix::engine::Group*()>;
// The ray the pointer points along (origin and direction); false for none.
using PickRay =
    std::function<bool(orvix::math::Vector3f& origin, orvix::math::Vector3f& direction)>;

// A role's figure as the role list's step gives it: its name, the look and
// its five look fields, hidden, then the equipment block, the shown set of
// the record and model variant 0.
std::unique_ptr<RoleFigure> MakeRoleFigure(const cvgame::msg::RoleEntry& role,
                                           orvix::engine::Group* group);
// A class entry's figure at the entry's place, facing the camera's side.
std::unique_ptr<NewCharFigure> MakeNewCharFigure(const NewCharClass& entry,
                                                 orvix::engine::Group* group, PickRay pickRay);
// The portrait's model of a look: the figure's node.
orvix::utils::AutoRef<orvix::engine::Node> MakePortraitModel(uint32_t lookId);
// The "camerapos" of the look's entry; false without an entry.
bool PortraitLookEntry(uint32_t lookId, std::string& camerapos);

// The view's pointer ray.
PickRay ViewPickRay(client::view::MyView& view);

// The makers above on the view: the role list and the creation scene hang
// their figures under the view's character root, the creation's figures
// are picked along the view's pointer ray, the portrait gets its points.
void WireFigures(client::view::MyView& view);

}  // namespace client::shell
