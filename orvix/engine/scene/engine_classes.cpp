// The engine class table and its registration with the object factory.
#include "orvix/engine/engine_classes.h"

#include <cstring>

#include "orvix/engine/camera_path.h"
#include "orvix/engine/config.h"
#include "orvix/engine/group.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/nbarrier.h"
#include "orvix/engine/nbbimage.h"
#include "orvix/engine/nbillboard.h"
#include "orvix/engine/nconstpos.h"
#include "orvix/engine/neditsector.h"
#include "orvix/engine/nhud3d.h"
#include "orvix/engine/nlod.h"
#include "orvix/engine/npointlight.h"
#include "orvix/engine/nsceneloadhelper.h"
#include "orvix/engine/ntransdyna.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/path.h"
#include "orvix/engine/scene_resource.h"
#include "orvix/engine/scene_skin.h"
#include "orvix/engine/sound_buffer.h"
#include "orvix/engine/view.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::engine {

namespace {

// clang-format off
const char* const kClassNames[kEngineClassCount] = {
  "Skin", "CoreDrawable", "CoreDrawableKeyframe", "View", "Group", "Npolygonsoup", "Ntransform",
  "Nbillboard", "Nconstpos", "Nhud3d", "Nrendertotexture", "Nkeyframe", "Nwater", "Nbbimage",
  "Nlod", "LodLoader", "Npointlight", "Nbbgrass", "Nwindgrass", "Neditportal", "Neditsector",
  "NPortalWorld", "SimpleModel", "KeyframeModel", "GUI_label", "GUI_button", "GUI_window",
  "GUI_edit", "GUI_editlog", "GUI_checkbox", "GUI_scrollbar", "GUI_cell", "GUI_cell_data",
  "GUI_listbox", "GUI_progressbar", "GUI_popupmenu", "GUI_listview", "GUI_listview_item",
  "GUI_dotmap", "GUI_dot", "GUI_statictext", "GUI_pagebar", "GUI_cooldown", "GUI_editgold",
  "NodeContainerV", "GUIVNode_desktop", "GUIVNode_window", "GUIVNode_edit", "GUIVNode_editlog",
  "GUIVNode_checkbox", "GUIVNode_scrollbar", "GUIVNode_cell", "GUIVNode_listbox",
  "GUIVNode_progressbar", "GUIVNode_popupmenu", "GUIVNode_listview", "GUIVNode_listview_item",
  "GUIVNode_pagebar", "GUIVNode_cooldown", "GUIVNode_autocast", "GUI_tree", "GUI_listwindow",
  "Ntextsegment", "Terrain", "landscape::Terrain", "landscape::PatchEx", "landscape::TerrainLg",
  "Nlandscape", "HeightField", "landscape::PatchLg", "CalMeshLoadHelper", "CalActionLoadHelper",
  "CalSKLoadHelper", "Nluamodel", "sndBuffer", "sndSource", "Nsnd", "Path", "CameraPath", "Skin2",
  "ResSkinSlotVector", "EquipLook", "CharacterPlayer", "Ncharsimple", "CoreCharacterPlayer",
  "CoreCharacterSimple", "Ncharplayer", "Nlevelconfig", "Nlensflare", "Npolygon", "NBGImage",
  "Ndynatape", "Ntape", "Nparticlesys", "Nparticlering", "Nparticlevertexsys", "Nfirering",
  "Ncluster", "Ntransdyna", "NShake", "NPostEffect", "Nfade", "NFaint", "BlackBackGround",
  "NSpeedUp", "Nunderpolygon", "Nsceneloadhelper", "Nsceneloadhelperex", "SceneResource",
  "PostEffectBloom", "PostEffectVolumnLight", "PostEffectGray", "PostEffectEmboss",
  "PostEffectMosaic", "PostEffectSmooth", "PostEffectSharpen", "PostEffectWaterColor",
  "PostEffectInvertColor", "PostEffectDoF", "PostEffectHDR", "PostEffectSSAO", "Nbarrier",
  "AudioDevice_al",
};
// clang-format on

// The functions and type ids, filled by the classes' own subsystems; the
// scene graph's own classes are filled on first use.
EngineClassEntry* entries() {
  // Static storage keeps the table, and the name pointers in it, valid for the whole run.
  static EngineClassEntry table[kEngineClassCount];
  // The initialiser of a local static runs once, so the names are set before any caller sees the
  // table, and later calls do not touch the entries again.
  static bool named = [] {
    for (int i = 0; i < kEngineClassCount; ++i) table[i].className = kClassNames[i];
    return true;
  }();
  (void)named;
  return table;
}

// Runs its list once, on the first call of engineClassEntry() or registerEngineObjectTypes().
// Doing this on demand means these classes do not depend on the order in which static objects of
// different source files are built.
void fillSceneClasses() {
  static bool filled = [] {
    // Skins place their light maps and shader files through the engine
    // configuration.
    SetSkinFileSearch(&Config::instance());
    // Skin passes the script interface of the base q5Object, as sndBuffer does further down, so
    // the type id alone does not tell these two apart.
    setEngineClass<SceneSkin>("Skin",
                              &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
    setEngineClass<Group>("Group", &Group::Group_ScriptInterface::instance());
    setEngineClass<Ntransform>("Ntransform", &Ntransform::Ntransform_ScriptInterface::instance());
    installBillboardMatrix();
    setEngineClass<Nbillboard>("Nbillboard", &Nbillboard::Nbillboard_ScriptInterface::instance());
    setEngineClass<Nbbimage>("Nbbimage", &Nbbimage::Nbbimage_ScriptInterface::instance());
    setEngineClass<Nconstpos>("Nconstpos", &Nconstpos::Nconstpos_ScriptInterface::instance());
    // Nhud3d passes the same interface object as Ntransform, and so do the two scene load helpers
    // below. Code that has to tell these four apart needs the class name, not the type id.
    setEngineClass<Nhud3d>("Nhud3d", &Ntransform::Ntransform_ScriptInterface::instance());
    setEngineClass<Npointlight>("Npointlight",
                                &Npointlight::Npointlight_ScriptInterface::instance());
    setEngineClass<Nlod>("Nlod", &Nlod::Nlod_ScriptInterface::instance());
    setEngineClass<Neditsector>("Neditsector",
                                &Neditsector::Neditsector_ScriptInterface::instance());
    setEngineClass<Neditportal>("Neditportal",
                                &Neditportal::Neditportal_ScriptInterface::instance());
    setEngineClass<LodLoader>("LodLoader", &LodLoaderScriptInterface::instance());
    setEngineClass<Nsceneloadhelper>("Nsceneloadhelper",
                                     &Ntransform::Ntransform_ScriptInterface::instance());
    setEngineClass<Nsceneloadhelperex>("Nsceneloadhelperex",
                                       &Ntransform::Ntransform_ScriptInterface::instance());
    setEngineClass<SceneResource>("SceneResource",
                                  &SceneResource::SceneResource_ScriptInterface::instance());
    Nsceneloadhelper::installSceneIOAttach();
    setEngineClass<Ntransdyna>("Ntransdyna", &Ntransdyna::Ntransdyna_ScriptInterface::instance());
    setEngineClass<Nbarrier>("Nbarrier", &Nbarrier::Nbarrier_ScriptInterface::instance());
    setEngineClass<Skin2>("Skin2", &Skin2::Skin2_ScriptInterface::instance());
    setEngineClass<Path>("Path", &Path::Path_ScriptInterface::instance());
    setEngineClass<CameraPath>("CameraPath", &CameraPath::CameraPath_ScriptInterface::instance());
    setEngineClass<sndBuffer>("sndBuffer",
                              &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
    setEngineClass<View>("View", &View::View_ScriptInterface::instance());
    return true;
  }();
  (void)filled;
}

}  // namespace

// The bounds check lets a caller pass the -1 of engineClassIndex() straight in and get null back.
const char* engineClassName(int index) {
  return index >= 0 && index < kEngineClassCount ? kClassNames[index] : nullptr;
}

// The position in kClassNames is the class index: "Skin" gives 0 and "Group" gives 4. Inserting a
// name in the middle of the list shifts every index after it.
int engineClassIndex(const char* className) {
  if (className == nullptr) return -1;
  // The whole name must match, case included: "Skin" does not find "Skin2", "group" finds nothing,
  // and "Terrain" and "landscape::Terrain" are separate classes.
  for (int i = 0; i < kEngineClassCount; ++i)
    if (std::strcmp(kClassNames[i], className) == 0) return i;
  return -1;
}

// Returns a copy, so an entry set later does not show in a result already held, and changing the
// result leaves the table as it was.
EngineClassEntry engineClassEntry(int index) {
  fillSceneClasses();
  // An index out of range gives an empty entry without a class name. A valid index whose class has
  // not been filled still carries its name, but no create function.
  if (index < 0 || index >= kEngineClassCount) return {};
  return entries()[index];
}

// Fills one row of the table for a class already listed in kClassNames; an unknown name is refused
// rather than added. A second call for the same name replaces the first. It does not call
// fillSceneClasses(), so it can be used while that function's one-time initialiser is still
// running, where a nested call would enter the same initialiser again.
bool setEngineClassEntry(const char* className, orvix::kernel::ObjectCreateFunc create,
                         orvix::kernel::ObjectDestroyFunc destroy,
                         orvix::kernel::ScriptInterfaceBase* typeId) {
  const int index = engineClassIndex(className);
  // All three values are required before anything is written, so a refused call leaves the row
  // unchanged, and a row with a create function also has a destroy function and a type id.
  if (index < 0 || create == nullptr || destroy == nullptr || typeId == nullptr) return false;
  EngineClassEntry& entry = entries()[index];
  entry.create = create;
  entry.destroy = destroy;
  entry.typeId = typeId;
  return true;
}

// Hands the filled rows to the object factory in table order. Subsystems that fill their own rows
// must do so before this call, since a row filled afterwards is not passed on until the function
// is called again.
void registerEngineObjectTypes() {
  fillSceneClasses();
  for (int i = 0; i < kEngineClassCount; ++i) {
    const EngineClassEntry& entry = entries()[i];
    // A null create function marks a class that no subsystem has filled; its name stays listed but
    // is not offered to the factory.
    if (entry.create == nullptr) continue;
    q5Kernel_RegisterObjectType(entry.className, entry.create, entry.destroy, entry.typeId);
  }
}

}  // namespace orvix::engine
