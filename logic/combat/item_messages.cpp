/*
 * Shows the item-received message box for the edition chosen at build time. Each function locks
 * input, opens a text box, and prints the item's name from a locally terminated copy. The phrase
 * is placed after the name by ItemNameLength, and then the window opens. The Japanese edition
 * centres a box sized to the name and picks its phrase by `found`; the other edition uses fixed
 * boxes and a single phrase.
 */
#include "logic/combat/item_messages.h"

#include <cstring>

#include "host/lang/langpack.h"
#include "host/start/pad.h"
#include "logic/core/service_trace.h"
#include "logic/text/text_tables.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {

// The fixed box is 240 wide from x 40, so its middle is x 160, the same centre the sized Japanese
// box uses.
constexpr int kBoxX = 40;
constexpr int kBoxY = 90;
constexpr int kBoxWidth = 240;

}  // namespace

#if defined(KS_EDITION_JP)

namespace {

constexpr int kNameChars = (ITEM_NAME_SJIS_SIZE - 1) / 2;  // 8
// Two-byte text, each string ending in a 0 byte: kFound or kObtained follows the name, and
// kSentToStore is printed on the line below.
constexpr char kFound[] = {'\x82', '\xF0', '\x94', '\xAD', '\x8C', '\xA9', '\x82', '\xB5', '\x82',
                           '\xDC', '\x82', '\xB5', '\x82', '\xBD', '\x81', '\x49', '\0'};
constexpr char kObtained[] = {'\x82', '\xF0', '\x8A', '\x6C', '\x93', '\xBE', '\x82', '\xB5', '\x82',
                              '\xDC', '\x82', '\xB5', '\x82', '\xBD', '\x81', '\x42', '\0'};
constexpr char kSentToStore[] = {'\x8E', '\x9D', '\x95', '\xA8', '\x82', '\xAA', '\x82', '\xA2', '\x82', '\xC1',
                                 '\x82', '\xCF', '\x82', '\xA2', '\x82', '\xC8', '\x82', '\xCC', '\x82', '\xC5',
                                 '\x91', '\x71', '\x8C', '\xC9', '\x82', '\xC9', '\x91', '\x97', '\x82', '\xE8',
                                 '\x82', '\xDC', '\x82', '\xB7', '\x81', '\x42', '\0'};

// The name with a terminator of its own, whatever the record holds.
void NameOf(int itemId, char (&out)[ITEM_NAME_SJIS_SIZE + 1]) {
  // The whole record is copied and a 0 is put after it, so the buffer is one byte larger than the
  // record. An id outside the table gives an empty name.
  out[0] = '\0';
  if (itemId < 0 || itemId >= ITEM_NAME_SJIS_COUNT) return;
  std::memcpy(out, gItemNamesSjis[itemId], ITEM_NAME_SJIS_SIZE);
  out[ITEM_NAME_SJIS_SIZE] = '\0';
}

void PrintNameAndPhrase(int itemId, int found) {
  char name[ITEM_NAME_SJIS_SIZE + 1];
  NameOf(itemId, name);
  PrintWindowSjisText(16, 11, 25, 2, 0, name);
  // Each name character is 12 pixels wide, so the phrase starts right after the name.
  PrintWindowSjisText(16 + 12 * ItemNameLength(itemId), 11, 25, 2, 0, found ? kFound : kObtained);
}

}  // namespace

u8 ItemNameLength(int itemId) {
  if (itemId < 0 || itemId >= ITEM_NAME_SJIS_COUNT) return 0;
  const auto* name = reinterpret_cast<const u8*>(gItemNamesSjis[itemId]);
  // Counts two-byte pairs; a 0 lead byte or the pair 0x81 0x40 ends the name.
  int n = 0;
  while (n < kNameChars && name[2 * n] != 0 && !(name[2 * n] == 0x81 && name[2 * n + 1] == 0x40)) ++n;
  return static_cast<u8>(n);
}

void ShowItemReceived(int itemId, int windowId, int found) {
  TraceService("ShowItemReceived", {itemId, windowId, found});
  gInputLocked = 1;
  const int n = ItemNameLength(itemId);
  // The box is 8w wide at x 4(40 - w), so it always centres on 160. Example: n = 4 gives w 21, a
  // width of 168 at x 76.
  const int w = (3 * n + 1) / 2 + 15;
  OpenTextBox(windowId, 0, 0, 8 * w, 36, 4 * (40 - w), kBoxY, 0, 0);
  PrintNameAndPhrase(itemId, found);
  OpenWindowEx(windowId, 0, 1, 0, 0, 0);
}

void ShowItemReceivedOrStored(int itemId, int windowId, int found) {
  TraceService("ShowItemReceivedOrStored", {itemId, windowId, found});
  gInputLocked = 1;
  OpenTextBox(windowId, 0, 0, kBoxWidth, 54, kBoxX, 80, 0, 0);
  PrintNameAndPhrase(itemId, found);
  PrintWindowSjisText(16, 29, 25, 2, 0, kSentToStore);
  OpenWindowEx(windowId, 0, 1, 0, 0, 0);
}

#else

namespace {

// The name with a terminator of its own, whatever the record holds.
void NameOf(int itemId, char (&out)[ITEM_NAME_SIZE]) {
  out[0] = '\0';
  if (itemId < 0 || itemId >= ITEM_NAME_COUNT) return;
  std::memcpy(out, gItemNames[itemId], ITEM_NAME_SIZE - 1);
  out[ITEM_NAME_SIZE - 1] = '\0';
}

void PrintGotLine(int itemId) {
  char name[ITEM_NAME_SIZE];
  NameOf(itemId, name);
  PrintWindowText(80, 11, 25, 2, 0, name);
  // The name starts at x 80, "!" follows at 8 pixels per character, and the prefix is printed in
  // front at x 16.
  PrintWindowText(80 + 8 * ItemNameLength(itemId), 11, 25, 2, 0, PC_LangLiteral("!"));
  PrintWindowText(16, 11, 25, 2, 0, PC_LangLiteral("you got "));
}

}  // namespace

u8 ItemNameLength(int itemId) {
  if (itemId < 0 || itemId >= ITEM_NAME_COUNT) return 0;
  // The length is bounded by the record size less one, matching the copy NameOf makes.
  return static_cast<u8>(strnlen(gItemNames[itemId], ITEM_NAME_SIZE - 1));
}

void ShowItemReceived(int itemId, int windowId, int found) {
  TraceService("ShowItemReceived", {itemId, windowId, found});
  gInputLocked = 1;
  OpenTextBox(windowId, 0, 0, kBoxWidth, 36, kBoxX, kBoxY, 0, 0);
  PrintGotLine(itemId);
  OpenWindowEx(windowId, 0, 1, 0, 0, 0);
}

void ShowItemReceivedOrStored(int itemId, int windowId, int found) {
  TraceService("ShowItemReceivedOrStored", {itemId, windowId, found});
  gInputLocked = 1;
  OpenTextBox(windowId, 0, 0, kBoxWidth, 72, kBoxX, kBoxY, 0, 0);
  PrintGotLine(itemId);
  PrintWindowText(16, 28, 25, 2, 0, PC_LangLiteral("Can't hold anymore."));
  PrintWindowText(16, 45, 25, 2, 0, PC_LangLiteral("Sent to supply wagon."));
  OpenWindowEx(windowId, 0, 1, 0, 0, 0);
}

#endif

}  // namespace KS_EDITION_NS
