#pragma once
// The client's picture of the player's home: the home record as the server
// last sent it, the 90 item slots and 10 pet slots of its storage, the key
// lists of the inventory, the home configuration and the GM number. The
// scripts drive it, the server's home messages keep it up to date, and the
// storage windows read its slots.
//
// The game around it (the connection, the current map instance id, the
// string table, the hints, the inventory and the pets) is reached through
// ClientHomeServices; an empty service answers neutrally (nothing sent,
// empty text, no record) with one Info line per service and run. Script
// functions are called through the script manager. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "client/data/absent_part_notes.h"
#include "client/data/text_format.h"
#include "client/game/home/home_config.h"
#include "client/game/home/home_keys.h"
#include "zephrin/game_records.h"
#include "zephrin/item.h"

namespace cvgame::home {

inline constexpr int32_t kHomeItemSlots = 90;
inline constexpr int32_t kHomePetSlots = 10;
inline constexpr int32_t kDefaultGmValue = 60;

struct ClientHomeServices {
  // The inventory, the item table, the plain hints, the tooltip and the
  // connection, shared with the key lists. `send` is the game's request
  // sender with the world relay.
  HomeKeyServices keys;
  // The game's current map instance id.
  std::function<int32_t()> mapInstanceId;
  // The string table's text of a key.
  std::function<std::string(const char* key)> text;
  // A string-table hint formatted with the values.
  std::function<void(const char* key, std::span<const cvdata::FormatArg> values)> formattedHint;
  // True when the string table's keyword filter, all four kinds on,
  // rejects the text.
  std::function<bool(const std::string& text)> keywordFiltered;
  // The home pet window fetched anew.
  std::function<void()> fetchHomePets;

  // What the home messages change and refresh. The inventory record of a
  // slot the inventory holds (null for none); the unlock and redraw of its
  // cell; the home storage window's cell of a home slot; the manufacture
  // window's recount and the disenchant window's cells of an inventory
  // slot, each when shown.
  std::function<zephrin::Item*(uint8_t slot)> inventoryRecord;
  std::function<void(uint8_t slot)> refreshInventoryCell;
  std::function<void(uint8_t slot)> refreshHomeItemCell;
  std::function<void(uint8_t inventorySlot)> refreshCraftingWindows;
  // The item table's sound of an item id played at the origin.
  std::function<void(uint32_t itemId)> playItemSound;
  // The pet window: the record of a pet index (null for none), its derived
  // values computed, the pet taken from and back into the list, the window
  // shown.
  std::function<zephrin::PetData*(uint8_t index)> petRecord;
  std::function<void(uint8_t index)> computePetValues;
  std::function<void(uint8_t index)> removePet;
  std::function<void(uint8_t index)> addPetToList;
  std::function<void()> showPets;
  // The string table's text of a key formatted with the values through
  // the checked formatter, and a GM hint of a text (-1, 60 seconds).
  std::function<std::string(const char* key, std::span<const cvdata::FormatArg> values)>
      formattedText;
  std::function<void(const std::string& text)> gmHint;
};

class ClientHome : public zephrin::HomeData {
 public:
  using Home_Key_Info = HomeKeyInfo;

  // The one object, built on first use with the data folder's
  // configuration.
  static ClientHome& Instance();

  // A home of the given configuration (Instance reads the data folder's).
  explicit ClientHome(HomeConfig config, ClientHomeServices services = {});
  ClientHome(const ClientHome&) = delete;
  ClientHome& operator=(const ClientHome&) = delete;

  void setServices(ClientHomeServices services);

  // The script classes in the script manager's state, "g_ClientHome" being
  // the one object (client_home_script.h).
  static void registerScript();

  const HomeConfig& config() const { return config_; }
  HomeKeys& keys() { return keys_; }
  const HomeKeys& keys() const { return keys_; }
  int32_t gmValue() const { return gmValue_; }

  // The home storage slots; null outside 0-89 and 0-9.
  zephrin::Item* getItem(int32_t slot);
  zephrin::PetData* getPet(int32_t slot);
  // Whether the server's home record (1350) has come.
  bool hasHomeData() const { return hasHomeData_; }

  // The display names of zones 1-3 and styles 1-6; empty for others.
  std::string getZoneName(uint8_t zone) const;
  std::string getStyleName(uint8_t style) const;
  // Hands a home VIP item's inventory slot to "lua_home_usevip".
  void useVip(const zephrin::Item* item);
  // Stores the GM number and fetches the home pet window.
  void setGmValue(int32_t value);
  // Zone 1-3 and style 1-6, else the line of the first one wrong.
  bool checkCanCreatHome(uint8_t zone, uint8_t style) const;

  // The requests; each checks its arguments first and sends nothing when
  // they are wrong.
  void requestBuy(uint8_t zone, uint8_t style);              // 838
  int32_t goHome(int32_t value);                             // 842, returns 2
  int32_t setsale(uint8_t zone, bool flag);                  // 914, returns 1
  void requestEnterHome(uint8_t zone, uint16_t address);     // 922 kind 2
  void requestEnterHomeByRoomID(uint32_t room);              // 922 kind 3
  void requestEnterHomeByHomeName(std::string_view name);    // 922 kind 0
  void requestEnterHomeByPlayerName(std::string_view name);  // 922 kind 1
  void leavehome();                                          // 924
  void requestChangeHomeName(uint8_t zone, uint16_t address, std::string_view name);  // 1333

  // A home message from the server (its id first): 0 when handled, -1 for
  // a wrong length or an id that is no home message. Messages naming
  // another home, slots outside the storage and missing records are
  // dropped (0).
  int onMessage(const uint8_t* message, uint32_t length);

 private:
  int onRent(const uint8_t* message, uint32_t length);
  int onQueryZone(const uint8_t* message, uint32_t length);
  int onMoveItem(const uint8_t* message, uint32_t length);
  int onDepositItem(const uint8_t* message, uint32_t length);
  int onWithdrawItem(const uint8_t* message, uint32_t length);
  int onMovePet(const uint8_t* message, uint32_t length);
  int onDepositPet(const uint8_t* message, uint32_t length);
  int onWithdrawPet(const uint8_t* message, uint32_t length);
  int onPayRental(const uint8_t* message, uint32_t length);
  int onChangeLock(const uint8_t* message, uint32_t length);
  int onSetSale(const uint8_t* message, uint32_t length);
  int onKeyFunc(const uint8_t* message, uint32_t length);
  int onFreshItemBox(const uint8_t* message, uint32_t length);
  int onBuySucceed(const uint8_t* message, uint32_t length);
  int onTeleportFailed(const uint8_t* message, uint32_t length);
  int onHomeData(const uint8_t* message, uint32_t length);

  void hint(const char* key) const;
  void formattedHint(const char* key, std::span<const cvdata::FormatArg> values) const;
  zephrin::Item* inventoryRecord(uint8_t slot) const;
  zephrin::PetData* petRecord(uint8_t index) const;
  void itemSound(uint32_t itemId) const;
  // Calls the service when there, else notes it.
  template <class Service, class... Args>
  void use(const Service& service, const char* name, const Args&... args) const;

  template <class Request>
  void send(const Request& request);
  std::string text(const char* key) const;
  void absent(const char* service) const { notes_.note(service, service); }

  std::array<zephrin::Item, kHomeItemSlots> items_{};
  std::array<zephrin::PetData, kHomePetSlots> pets_{};
  HomeConfig config_;
  HomeKeys keys_;
  int32_t gmValue_ = kDefaultGmValue;
  bool hasHomeData_ = false;
  ClientHomeServices services_;
  mutable cvdata::AbsentPartNotes notes_{"ClientHomeServices"};
};

// Installs (true) or removes (false) the handler of the server's home
// messages; the handler makes sure the one object exists first.
void LinkHomeMessages(bool link);

}  // namespace cvgame::home
