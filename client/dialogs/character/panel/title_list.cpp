// The scripts' side of the titles: the owned-title list and the scripts'
// list of names, the title widget, and the title list window that a
// click in the dialog shows or hides.
#include <luabind/luabind.hpp>

#include "client/data/item_db.h"
#include "client/dialogs/character/equip_dialog.h"
#include "title_world.h"

namespace client::dialogs {

namespace {
constexpr const char* kTitleButton = "equip.button.title";
constexpr const char* kTitleLabel = "equip.label.title";
// A name shorter than this is no name the list shows.
constexpr size_t kShortestName = 2;

// The title's name of the item table; empty for an unknown title.
std::string titleName(uint8_t id) {
  const char* name = cvdata::ItemDBClient::instance().getTitleName(id);
  return name != nullptr ? name : "";
}
}  // namespace

void CDlgEquip::refreshTitle() {
  m_aOwnedTitles.assign(1, kNoTitle);
  std::vector<std::pair<uint8_t, std::string>> named;
  for (uint32_t id = 0; id < kNoTitle; ++id) {
    if (!ownsTitle(static_cast<uint8_t>(id))) continue;
    std::string name = titleName(static_cast<uint8_t>(id));
    if (name.size() < kShortestName) continue;
    m_aOwnedTitles.push_back(static_cast<uint8_t>(id));
    named.emplace_back(static_cast<uint8_t>(id), std::move(name));
  }
  const uint8_t worn = m_userProperty.cTitle;
  title_world::SetUserHeadTitle(worn);
  title_world::CallScriptWith("[CDlgEquip::refreshTitle]:Title.insertTitle2List",
                              "Title.insertTitle2List", [&](lua_State* L) {
                                luabind::object names = luabind::newtable(L);
                                for (const auto& [id, name] : named) names[int32_t{id}] = name;
                                return std::make_tuple(names, int32_t{worn});
                              });
}

void CDlgEquip::updateLuaTitleWidget(uint32_t id) {
  title_world::CallScript("[CDlgEquip::updateLuaTitleWidget]:Title.updateTitleWidget",
                          "Title.updateTitleWidget", static_cast<double>(id));
}

void CDlgEquip::setTitleListShownFor(const orvix::engine::Widget* clicked) {
  const bool onTitle =
      clicked != nullptr && (clicked == findCtrl(kTitleButton) || clicked == findCtrl(kTitleLabel));
  title_world::CallScript("[CDlgEquip::ProcessMsg]:Title.setNoProWindowShow",
                          "Title.setNoProWindowShow", onTitle);
}

void CDlgEquip::hideTitleListOnHide() {
  title_world::CallScript("[CDlgEquip::Show]:Title.setNoProWindowShow", "Title.setNoProWindowShow",
                          false);
}

}  // namespace client::dialogs
