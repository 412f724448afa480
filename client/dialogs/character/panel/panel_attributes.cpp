// The character panel's attribute texts: a slot's text, the strength,
// agility and intelligence totals coloured against the base values of the
// display record, the display record with the points allotted, the HP and
// MP on the portrait, the name, id and race labels, and the buffs'
// attribute extras.
#include <cstring>

#include "../../items/inventory/inventory_message_steps.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "orvix/engine/gui/widget.h"
#include "panel_script.h"

namespace client::dialogs {

namespace {

// Ties a text slot of the panel to the script key of its total and to the field of the display
// record that holds its base value.
struct AttributeText {
  uint16_t slot;
  const char* key;
  int16_t zephrin::PlayerData::*base;
};
// The slots are those bound in bindPanel, which is why 1 is absent. refreshAttributes walks these
// rows with a fixed bound of 3 and a totals array of that size, so a new row needs both changed.
constexpr AttributeText kAttributeTexts[] = {
    {0, "_nStr", &zephrin::PlayerData::wStr},
    {2, "_nAgi", &zephrin::PlayerData::wAgi},
    {3, "_nInt", &zephrin::PlayerData::wInt},
};

// Above the base green, equal white, below red.
void colourAgainstBase(orvix::engine::Widget& text, int32_t total, int32_t base) {
  // With a base of 20, a total of 25 is green, 20 is white and 18 is red.
  if (total > base)
    text.setColor(0, 255, 0, 255);
  else if (total == base)
    text.setColor(255, 255, 255, 255);
  else
    text.setColor(255, 0, 0, 255);
}

// The pending points' fields, in their order.
constexpr int16_t zephrin::PlayerData::*kPointFields[4] = {
    &zephrin::PlayerData::wStr, &zephrin::PlayerData::wVit, &zephrin::PlayerData::wAgi,
    &zephrin::PlayerData::wInt};

}  // namespace

// The text goes through "%s" so that a percent sign in it is shown and not read as a format. A
// null text clears the caption, and a slot without a control is skipped.
void CDlgEquip::setStatText(uint16_t slot, const char* text) {
  if (orvix::engine::Widget* widget = statText(slot))
    widget->setCaptionF("%s", text != nullptr ? text : "");
}

// Only stores the number; the display record takes it in at the next updateDataGUI. An attribute
// outside the array is ignored here and reads as 0 in pendingPoints.
void CDlgEquip::setPendingPoints(uint32_t attribute, int32_t points) {
  if (attribute < m_aPendingPoints.size()) m_aPendingPoints[attribute] = points;
}

int32_t CDlgEquip::pendingPoints(uint32_t attribute) const {
  return attribute < m_aPendingPoints.size() ? m_aPendingPoints[attribute] : 0;
}

// Drops the pending points and resets the display record whatever the argument is; cancelPoints
// only decides whether the scripts are told to cancel theirs too. Both resets happen even without
// a local player, when the rest is skipped.
void CDlgEquip::refreshAttributes(bool cancelPoints) {
  m_aPendingPoints.fill(0);
  m_displayProperty = m_userProperty;
  client::characters::CClientCharUser* user = inventory_steps::user();
  if (user == nullptr) return;
  // All totals are read before the cancel script runs, so the captions show the values from before
  // that call.
  int32_t totals[3];
  for (size_t i = 0; i < 3; ++i)
    totals[i] = panel_script::extraValue(*user, kAttributeTexts[i].key);
  if (cancelPoints) luaCancelAddPoint();
  for (size_t i = 0; i < 3; ++i) {
    const AttributeText& attribute = kAttributeTexts[i];
    orvix::engine::Widget* text = statText(attribute.slot);
    if (text == nullptr) continue;
    text->setCaptionF("%d", totals[i]);
    // The display record was copied from the user record above, so the base compared here holds no
    // allotted points.
    colourAgainstBase(*text, totals[i], m_displayProperty.*attribute.base);
  }
  luaCheckPoint();
  updateDataGUI();
}

// Starts from a fresh copy of the user record each time, so repeated calls do not add the same
// points twice. Pending entry i belongs to kPointFields[i]: 3 points in entry 2 turn an agility of
// 20 into 23, and m_userProperty keeps its 20.
void CDlgEquip::updateDataGUI() {
  m_displayProperty = m_userProperty;
  for (size_t i = 0; i < 4; ++i) {
    int16_t& field = m_displayProperty.*kPointFields[i];
    // The record's fields are 16 bits wide: the sum is kept in them.
    field = static_cast<int16_t>(static_cast<uint16_t>(field) +
                                 static_cast<uint16_t>(m_aPendingPoints[i]));
  }
  if (inventory_steps::user() != nullptr)
    panel_script::callFunction("[CDlgEquip::updateDataGUI]", "Attribute.RefreshGUI");
}

// The flag is handed on as cancelPoints. With false the portrait bars are set and the cancel
// script is not run; with true the bars are left alone and the script runs. Pending points are
// cleared in both cases.
void CDlgEquip::refreshUserHPMP(bool skipMaxima) {
  client::characters::CClientCharUser* user = inventory_steps::user();
  if (!skipMaxima && user != nullptr) {
    client::characters::UserDialogs& dialogs = client::characters::userDialogs();
    dialogs.setPortraitBar(false, m_userProperty.nHP, panel_script::extraValue(*user, "_nHPMax"));
    dialogs.setPortraitBar(true, m_userProperty.nMP, panel_script::extraValue(*user, "_nMPMax"));
  }
  refreshRaceLabel();
  refreshAttributes(skipMaxima);
}

void CDlgEquip::refreshRaceLabel() {
  orvix::engine::Widget* label = panelLabel(PanelLabel::Race);
  client::characters::CClientCharUser* user = inventory_steps::user();
  if (label == nullptr || user == nullptr) return;
  label->setCaptionF(
      "%s", cvdata::StringRes::instance().getRaceString(static_cast<int32_t>(user->getRace())));
}

void CDlgEquip::showNameAndId() {
  // One byte longer than the record's field and filled with zeros, so a name that uses the whole
  // field without a terminator still ends properly.
  char name[sizeof m_userProperty.name + 1] = {};
  std::memcpy(name, m_userProperty.name, sizeof m_userProperty.name);
  if (orvix::engine::Widget* label = panelLabel(PanelLabel::Name)) label->setCaptionF("%s", name);
  if (orvix::engine::Widget* label = panelLabel(PanelLabel::Id))
    label->setCaptionF("%d", m_userProperty.nDBID);
}

// Both calculators get the same value, so the user's and the displayed stats stay in step. The
// refresh with true also drops points the player has allotted but not yet confirmed. A type that
// is no extra returns before any of this.
void CDlgEquip::setBuffAttribute(uint8_t type, int32_t value) {
  if (!EquipStatCalculator::isExtraType(type)) return;
  m_userStats.setExtra(type, value);
  m_displayStats.setExtra(type, value);
  refreshRaceLabel();
  refreshAttributes(true);
}

void CDlgEquip::luaCancelAddPoint() {
  panel_script::callFunction("[CDlgEquip::luaCancelAddPoint]",
                             "ClientPlayer_PlayerExtDataInLua.UIOperation.CancelAddPoint");
}

void CDlgEquip::luaCheckPoint() {
  panel_script::callFunction("CDlgEquip::luaCheckPoint",
                             "ClientPlayer_PlayerExtDataInLua.checkEnableAddPointBtn");
}

// The message body is not read: its arrival alone triggers a refresh from the user record already
// held.
int32_t CDlgEquip::onA2CUpdateDataExt(const uint8_t*, uint32_t) {
  refreshUserHPMP(false);
  return 0;
}

}  // namespace client::dialogs
