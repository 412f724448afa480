// The neutral answers of the dialogs that take items from the inventory
// (its right click and its drop router) while their parts are empty.
#include "client/dialogs/dialog_neighbours.h"

namespace client::dialogs {

// While the part is empty the dialog counts as hidden, so a caller that tests this first does not
// go on to disenchantSetSlot.
bool DialogNeighbours::disenchantShown() {
  return answerOr(false, disenchant.shown, "disenchant", "the disenchant dialog's shown state");
}
void DialogNeighbours::disenchantSetSlot(uint8_t slot) {
  run(disenchant.setSlot, "disenchant", "the disenchant dialog taking a slot", slot);
}

bool DialogNeighbours::bankShown() {
  return answerOr(false, bank.shown, "bank", "the bank's shown state");
}
// Source first, then destination: inventory slot 3 into bank slot 7 is bankDeposit(3, 7, flag),
// and the way back is bankWithdraw(7, 3). The slots are all uint8_t, so the compiler does not
// catch a swap.
void DialogNeighbours::bankDeposit(uint8_t slot, uint8_t bankSlot, uint8_t flag) {
  run(bank.requestDeposit, "bank", "a deposit", slot, bankSlot, flag);
}
void DialogNeighbours::bankWithdraw(uint8_t bankSlot, uint8_t slot) {
  run(bank.requestWithdraw, "bank", "a withdrawal", bankSlot, slot);
}
void DialogNeighbours::bankMove(uint8_t from, uint8_t to) {
  run(bank.requestMove, "bank", "a move inside the bank", from, to);
}
// -1 has to be tested before the result goes to bankDeposit, whose uint8_t bankSlot would turn it
// into 255.
int32_t DialogNeighbours::bankFreeSlot(int32_t page) {
  return answerOr(-1, bank.findFreeSlot, "bank", "a free bank slot (none)", page);
}
// Page 0 is the answer while currentPage is empty; if findFreeSlot is empty too, bankFreeSlot(0)
// still gives -1, so no slot is offered.
int32_t DialogNeighbours::bankPage() {
  return answerOr(0, bank.currentPage, "bank", "the bank's page shown");
}

void DialogNeighbours::hideContainer() {
  run(container.hide, "container", "hiding the container dialog");
}

bool DialogNeighbours::stallShown() {
  return answerOr(false, stall.shown, "stall", "the stall's shown state");
}
void DialogNeighbours::showStall() { run(stall.show, "stall", "showing the stall"); }
void DialogNeighbours::hideStall() { run(stall.hide, "stall", "hiding the stall"); }
// A permission, not the shown state: it is refused while the part is empty. showStall does not ask
// it, so the caller does.
bool DialogNeighbours::stallCanOpen() {
  return answerOr(false, stall.canOpen, "stall", "the permission to open a stall (refused)");
}
// kind comes before slot here but after it in gemRemovalAdd; both are uint8_t, so a swap compiles.
// false stands for a refusal.
bool DialogNeighbours::stallAdd(uint8_t kind, uint8_t slot, int32_t place, uint8_t flag) {
  return answerOr(false, stall.add, "stall", "adding to the stall (refused)", kind, slot, place,
                  flag);
}
// No price passes here, unlike stallPetPriceEntered, which carries the text.
void DialogNeighbours::stallPriceEntered() {
  run(stall.priceEntered, "stall", "the stall's price");
}
void DialogNeighbours::stallMoveEntry(uint8_t from, uint8_t to) {
  run(stall.moveEntry, "stall", "moving a stall entry", from, to);
}
// Item and pet entries move through separate functions, so the caller has to know which of the two
// lies at from.
void DialogNeighbours::stallMovePetEntry(uint8_t from, uint8_t to) {
  run(stall.movePetEntry, "stall", "moving a stall pet entry", from, to);
}
void DialogNeighbours::stallReturnEntry(uint8_t place) {
  run(stall.returnEntry, "stall", "a stall entry taken back", place);
}

int32_t DialogNeighbours::tradeFreeSlot() {
  return answerOr(-1, trade.firstFreeSlot, "trade", "the trade's free place (none)");
}
// place is an int32_t and takes tradeFreeSlot's result without narrowing, so a -1 would reach the
// part as -1, not as 255.
void DialogNeighbours::tradeAddItem(uint8_t slot, int32_t place) {
  run(trade.addItem, "trade", "offering an item", slot, place);
}
void DialogNeighbours::tradeRemoveItem(uint8_t place) {
  run(trade.removeItem, "trade", "an offered item taken back", place);
}

void DialogNeighbours::compositeBoxAdd(uint8_t slot, uint8_t place) {
  run(compositeBox.add, "compositeBox", "the composite box taking an item", slot, place);
}
void DialogNeighbours::compositeBoxReturnEntry(uint8_t place) {
  run(compositeBox.returnEntry, "compositeBox", "a composite box entry taken back", place);
}

bool DialogNeighbours::gemRemovalShown() {
  return answerOr(false, gemRemoval.shown, "gemRemoval", "the gem removal's shown state");
}
void DialogNeighbours::gemRemovalAdd(uint8_t slot, uint8_t kind) {
  run(gemRemoval.add, "gemRemoval", "the gem removal taking an item", slot, kind);
}
void DialogNeighbours::gemRemovalClearItem() {
  run(gemRemoval.clearItem, "gemRemoval", "the gem removal clearing its item");
}

// place is an int32_t here and a uint8_t in mailWritingRemoveAttachment: 300 would be kept here
// and become 44 there.
void DialogNeighbours::mailWritingAddAttachment(uint8_t slot, int32_t place, uint8_t flag) {
  run(mailWriting.addAttachment, "mailWriting", "a mail attachment", slot, place, flag);
}
void DialogNeighbours::mailWritingRemoveAttachment(uint8_t place) {
  run(mailWriting.removeAttachment, "mailWriting", "a mail attachment taken back", place);
}
void DialogNeighbours::mailReadingTakeAttachment(uint8_t place) {
  run(mailReading.takeAttachment, "mailReading", "a received attachment taken", place);
}

void DialogNeighbours::salePacketTake(uint8_t kind, uint8_t slot, uint8_t place) {
  run(salePacket.take, "salePacket", "the sale packet taking an item", kind, slot, place);
}
void DialogNeighbours::salePacketPriceEntered() {
  run(salePacket.priceEntered, "salePacket", "the sale packet's price");
}
void DialogNeighbours::salePacketReturnEntry(uint8_t place) {
  run(salePacket.returnEntry, "salePacket", "a sale packet entry taken back", place);
}
void DialogNeighbours::gambleReturnEntry(uint8_t place) {
  run(gamble.returnEntry, "gamble", "a gamble entry taken back", place);
}
// place comes first and slot second, the reverse of compositeBoxAdd and mailWritingAddAttachment.
void DialogNeighbours::glassBallTake(uint8_t place, uint8_t slot, int32_t count) {
  run(glassBall.take, "glassBall", "a glass-ball trade entry", place, slot, count);
}

// Tells of the home storage alone; the home pet window has its own test in homePetsShown.
bool DialogNeighbours::homeShown() {
  return answerOr(false, home.shown, "home", "the home storage's shown state");
}
void DialogNeighbours::homeDeposit(uint8_t slot, uint8_t homeSlot) {
  run(home.depositItem, "home", "a home deposit", slot, homeSlot);
}
// The home slot comes first, as the source; homeDeposit has the same two arguments the other way
// round.
void DialogNeighbours::homeWithdraw(uint8_t homeSlot, uint8_t slot) {
  run(home.withdrawItem, "home", "a home withdrawal", homeSlot, slot);
}
// As with bankFreeSlot, -1 needs a test before it is narrowed to homeDeposit's uint8_t homeSlot.
int32_t DialogNeighbours::homeFreeSlot(int32_t page) {
  return answerOr(-1, home.findFreeSlot, "home", "a free home slot (none)", page);
}
int32_t DialogNeighbours::homePage() {
  return answerOr(0, home.currentPage, "home", "the home storage's page shown");
}

void DialogNeighbours::npcShopCloseSellConfirm() {
  run(npcShop.closeSellConfirm, "npcShop", "closing the sell confirmation");
}
void DialogNeighbours::npcShopSell(uint8_t slot) {
  run(npcShop.sellItem, "npcShop", "selling an item", slot);
}
void DialogNeighbours::npcShopBuyBack(uint8_t entry, uint8_t slot) {
  run(npcShop.buyBack, "npcShop", "buying back", entry, slot);
}
// count is 32 bits wide and goes to the part as given, 0 included; npcShopBuyBack takes no count.
void DialogNeighbours::npcShopBuy(uint8_t entry, uint8_t slot, uint32_t count) {
  run(npcShop.buy, "npcShop", "buying", entry, slot, count);
}
void DialogNeighbours::npcShopFixItem(uint8_t slot) {
  run(npcShop.fixItem, "npcShop", "repairing an item", slot);
}

// false while the part is empty, so a caller that asks for the focus before chatAddItemLink adds
// no link.
bool DialogNeighbours::chatHaveFocus() {
  return answerOr(false, chat.haveFocus, "chat", "the chat input's focus");
}
void DialogNeighbours::chatAddItemLink(uint8_t slotType, uint32_t position) {
  run(chat.addItemLink, "chat", "an item link", slotType, position);
}

}  // namespace client::dialogs
