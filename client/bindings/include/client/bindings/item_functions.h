#pragma once
// The client functions of the item table for the scripts: item records and
// their kind tests, the rarity colours and display names, the condition,
// money, number, time, race, sex and job texts, the item tooltips written
// into a "GUIPrompt", the title names and tables, the mail rates, the home
// item ids and the item and pet information requests. The text functions
// answer from one buffer each, copied into the script at return.
#include <cstdint>
#include <luabind/scope.hpp>

namespace cvbind {

// What the mail-writing dialog charges for sending: the rates for items
// (2..100) and pets (2..9999) that the scripts set.
struct MailRates {
  int32_t item = 10;
  int32_t pet = 100;
};
MailRates& mailRates();

// The home item ids: the dormitory payment item and the apartment item.
struct HomeItemIds {
  int32_t dormPay = 16281;
  int32_t apartment = 16282;
};
HomeItemIds& homeItemIds();

// Requests 1138 (an item's information) and 196 (a pet's): 11 bytes, u16
// id, u32 a, u8 b, u32 c, little-endian, through the message sink.
inline constexpr uint16_t kItemInfoRequest = 1138;
inline constexpr uint16_t kPetInfoRequest = 196;
bool sendInfoRequest(uint16_t id, int32_t a, int32_t b, int32_t c);

luabind::scope itemFunctions();

// Adds the functions to the second group of the client functions, once.
bool installItemFunctions();

}  // namespace cvbind
