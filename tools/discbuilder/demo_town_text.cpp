#include "tools/discbuilder/demo_town_text.h"

#include <cstddef>
#include <iterator>

#include "base/sjis_text.h"
#include "tools/discbuilder/demo_words.h"

namespace ksdisc {

namespace {

// {USA/Asia, Japanese}: the Japanese form at most five full-width letters a
// line, as its narrowest boxes (the town-name box, the place list) hold, and
// the tavern's guests four, as its people list holds (the text check
// measures each list in its box).
struct Word {
  int entry;
  const char* us;
  const char* jp;
};
constexpr Word kWords[] = {
    {33, "Stone Mill", "MILL"},     {34, "Fernhold", "FERN"},      {35, "North Ford", "FORD"},
    {36, "Rook Hill", "ROOK"},      {37, "Ashby", "ASHBY"},        {38, "Lowmere", "MERE"},
    {39, "Cinder Pass", "PASS"},    {40, "Grey Marsh", "MARSH"},   {41, "Hollow Oak", "OAK"},
    {42, "Saltcliff", "SALT"},      {43, "Dunmoor", "MOOR"},       {44, "Elmstead", "ELM"},
    {45, "Kettle Lake", "LAKE"},    {46, "Red Quarry", "PIT"},     {47, "Iron Gate", "GATE"},
    {48, "Tarnby", "TARN"},         {49, "Wren Wood", "WREN"},     {50, "Brightwater", "BRITE"},
    {51, "Gull Point", "GULL"},     {52, "Thorn Vale", "THORN"},   {53, "Copper Rise", "RISE"},
    {54, "Harrowgate", "HARO"},     {55, "Mistfen", "FEN"},        {56, "Oldport", "PORT"},
    {57, "Crow Tower", "CROW"},     {58, "Sunken Road", "ROAD"},   {59, "Far Shore", "SHORE"},
    {60, "Highkeep", "KEEP"},       {61, "Last Bridge", "SPAN"},   {62, "Star Cairn", "CAIRN"},
    {63, "Shop", "SHOP"},           {64, "Dojo", "DOJO"},          {65, "Tavern", "BAR"},
    {66, "Leave Town", "LEAVE"},    {67, "Leave Village", "LEAVE"}, {68, "Pine Camp", "CAMP"},
    {69, "Deep Cave", "CAVE"},      {70, "Town Hall", "HALL"},     {71, "Harbour", "DOCK"},
    {72, "Chapel", "ABBEY"},        {73, "Market", "MART"},        {74, "Old Well", "WELL"},
    {75, "Watchtower", "TOWER"},
    // The dojo's lists: its main list, the guidance topics, the trial offer.
    {76, "Guidance\nAdvance\nLeave Dojo", "LEARN\nRISE\nLEAVE"},
    {77, "Growth\n7 Powers\nHints\nLegend\nQuit", "GROW\nPOWER\nHINTS\nLORE\nQUIT"},
    {78, "Accept\nForget it", "TRIAL\nLATER"},
    {79, "Talk to", "TALK"},        {80, "Leave bar", "LEAVE"},
    {81, "Bartender", "HOST"},      {82, "Young man", "LAD"},      {83, "Man", "MAN"},
    {84, "Woman", "DAME"},          {85, "Old man", "SAGE"},       {86, "Weird man", "ODD"},
    {87, "Quit", "QUIT"},
};

// Two-row sentences; a row holds at most 12 letters so that both editions'
// boxes take it whole.
struct Said {
  const char* us;
  const char* jp;
};
constexpr Said kTownSaid[] = {
    {"Welcome, friends.\nRest here a while.", "WELCOME\nREST A WHILE"},
    {"The north road is\nshut by the rain.", "THE ROAD IS\nSHUT BY RAIN"},
    {"Our well water is\nthe best around.", "OUR WELL IS\nTHE BEST"},
    {"A ship came in at\ndawn with grain.", "A SHIP CAME\nAT DAWN"},
    {"Mind the bridge,\nit creaks at night.", "MIND THE\nOLD BRIDGE"},
    {"The smith is busy\nmending blades.", "THE SMITH\nIS BUSY"},
    {"Soldiers passed by\ntwo days ago.", "SOLDIERS\nPASSED BY"},
    {"Lanterns are lit\nat dusk.", "LAMPS ARE\nLIT AT DUSK"},
    {"My brother keeps\nthe east gate.", "MY BROTHER\nKEEPS A GATE"},
    {"Buy a map before\nyou leave town.", "BUY A MAP\nBEFORE YOU GO"},
    {"They say the hills\nhide a shrine.", "THE HILLS\nHIDE A SHRINE"},
    {"The harvest was\ngood this year.", "A GOOD\nHARVEST"},
    {"Stay on the road\nafter dark.", "STAY ON THE\nROAD AT NIGHT"},
    {"The tavern keeps\na warm fire.", "THE BAR HAS\nA WARM FIRE"},
    {"Wolves were seen\npast the ford.", "WOLVES NEAR\nTHE FORD"},
    {"The mayor wants\nto meet you.", "THE MAYOR\nWANTS YOU"},
    {"Fresh bread! Two\ncoins a loaf.", "FRESH BREAD\nTWO COINS"},
    {"The chapel bell\nrings at noon.", "THE BELL\nRINGS AT NOON"},
    {"Travel light and\ntravel far.", "TRAVEL LIGHT\nTRAVEL FAR"},
    {"Good luck on the\nroad, friends.", "GOOD LUCK\nON THE ROAD"},
};

constexpr Said kTavernSaid[] = {
    {"What will it be?\nThe cider is good.", "WHAT WILL IT\nBE TONIGHT"},
    {"I sail at dawn if\nthe wind turns.", "I SAIL AT\nDAWN"},
    {"Heard of the old\nfort on the hill?", "THE OLD FORT\nON THE HILL"},
    {"My feet ache from\nthe long walk.", "MY FEET\nACHE"},
    {"Sit by the fire,\nstranger.", "SIT BY THE\nFIRE"},
    {"The stew is thin\nbut it is hot.", "THE STEW\nIS HOT"},
    {"Someone left this\nfor you.", "THIS IS\nFOR YOU"},
    {"Bandits? Not here,\nnot this year.", "NO BANDITS\nTHIS YEAR"},
    {"I once saw a sea\nserpent. Truly!", "I SAW A SEA\nSERPENT"},
    {"Come back when you\nhave a story.", "COME BACK\nWITH A TALE"},
    {"Quiet night, for\nonce.", "A QUIET\nNIGHT"},
    {"The road east is\nsafe again.", "THE EAST\nROAD IS SAFE"},
};

// The shop's lines: {line, USA/Asia, Japanese}. Lines 12, 18 and 19 name
// the member through "#32". Menu words are one line each, as many letters
// as the edition's printer draws inside the box before its frame (the text
// check measures them): the Japanese menu and category box take four
// full-width letters, the yes/no box three.
struct ShopLine {
  int line;
  const char* us;
  const char* jp;
};
constexpr const char* kYesNo = "Yes\nNo";
constexpr ShopLine kShop[] = {
    {1, "Welcome! Have a look\naround.", "WELCOME"},
    {2, "Buy\nSell\nLeave", "BUY\nSELL\nEXIT"},
    {3, "Weapons\nArmour\nItems\nBack", "ARMS\nMAIL\nITEM\nBACK"},
    {4, "What kind of goods?", "WHAT KIND"},
    {5, "Anything else?", "ANYTHING\nELSE"},
    {6, "Which one?", "WHICH ONE"},
    {7, "Buy this one?", "BUY IT"},
    {8, kYesNo, "YES\nNO"},
    {9, "You cannot pay\nfor that.", "NOT ENOUGH\nGOLD"},
    {10, "Maybe next time.", "NEXT TIME"},
    {11, "Who takes it?", "WHO TAKES IT"},
    {12, "#32 carries too\nmuch already.", "FULL HANDS"},
    {13, "It goes to the depot.", "TO THE DEPOT"},
    {14, "Here you are.", "HERE YOU ARE"},
    {15, "Wear it now?", "WEAR IT NOW"},
    {16, kYesNo, "YES\nNO"},
    {17, "It suits you.", "IT SUITS YOU"},
    {18, "#32 has no room\nfor it.", "NO ROOM"},
    {19, "#32 cannot wear it.\nCarry it instead?", "CANNOT WEAR\nCARRY IT"},
    {20, kYesNo, "YES\nNO"},
    {21, "As you wish.", "AS YOU WISH"},
    {22, "The old one is\ncarried.", "OLD ONE\nCARRIED"},
    {23, "The old one goes\nto the depot.", "OLD ONE\nTO DEPOT"},
    {24, "Sell the old one?", "SELL OLD ONE"},
    {25, kYesNo, "YES\nNO"},
    {26, "Sold. Thank you.", "SOLD"},
    {27, "Anything more?", "ANYTHING\nMORE"},
    {28, "Who is selling?", "WHO SELLS"},
    {29, "Which item?", "WHICH ITEM"},
    {30, "I cannot buy what\nyou are wearing.", "TAKE IT\nOFF FIRST"},
    {31, "That is worth\nnothing to me.", "NOT WORTH\nANYTHING"},
    {32, "Sell this one?", "SELL IT"},
    {33, kYesNo, "YES\nNO"},
    {34, "Anything else?", "ANYTHING\nELSE"},
    {35, "Sold. Thank you.", "SOLD"},
    {36, "What kind of goods?", "WHAT KIND"},
    {37, "Weapons\nArmour\nItems\nBack", "ARMS\nMAIL\nITEM\nBACK"},
    {38, "Which one?", "WHICH ONE"},
    {39, "That is worth\nnothing to me.", "NOT WORTH\nANYTHING"},
    {40, "Sell this one?", "SELL IT"},
    {41, kYesNo, "YES\nNO"},
    {42, "Anything else?", "ANYTHING\nELSE"},
    {43, "Sold. Thank you.", "SOLD"},
    {44, "Come again!", "COME AGAIN"},
    {45, "Whose items?", "WHOSE ITEMS"},
    {46, "Which item?", "WHICH ITEM"},
    {47, "What kind of goods?", "WHAT KIND"},
    {48, "Weapons\nArmour\nItems", "ARMS\nMAIL\nITEM"},
    {49, "Which one?", "WHICH ONE"},
    {50, "To whom?", "TO WHOM"},
    {51, "Nothing to do.", "NOTHING\nTO DO"},
    {52, "Take it off first.", "TAKE IT\nOFF FIRST"},
    {53, "Stored in the depot.", "STORED"},
    {54, "They cannot wear it.", "CANNOT\nWEAR IT"},
    {55, "Handed over.", "HANDED OVER"},
    {56, "Their hands are full.", "HANDS FULL"},
    {57, "Swap them?", "SWAP THEM"},
    {58, kYesNo, "YES\nNO"},
    {59, "Swapped.", "SWAPPED"},
    {60, "Wear it now?", "WEAR IT NOW"},
    {61, "Wear it now?", "WEAR IT NOW"},
    {62, kYesNo, "YES\nNO"},
    {63, "Done. It fits.", "IT FITS"},
    {64, "Kept as it was.", "KEPT"},
};

// Each sentence's rows laid in the speech box (clear of the speakers'
// faces). The Japanese edition's page code is its bare F; the other
// edition's "$W" also takes the line feed after it.
std::string PagedSpeech(const Said* said, std::size_t count, int line, int pages, bool jp) {
  const auto rows = [&](int n) { return said[static_cast<std::size_t>(n) % count]; };
  if (jp) {
    std::string text = DemoWideText(SpeechLines(rows(line).jp, 2));
    for (int i = 0; i < pages; ++i) text += "F";
    return text;
  }
  if (pages == 0) return SpeechLines(rows(line).us, 1);
  std::string text;
  for (int p = 0; p < pages; ++p) text += std::string(p ? "\n" : "") + SpeechLines(rows(line + p).us, 1) + "$W";
  return text;
}

}  // namespace

std::string DemoWideText(const std::string& ascii) {
  std::string kept;
  for (char c : ascii)
    if (c == '\n' || c == ' ' || c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
      kept += c;
  return kssjis::FullWidth(kept);
}

std::string DemoTownRowName(int row) {
  constexpr int kRowNames[] = {34, 37, 38, 43, 44, 48, 50, 54, 56, 60};
  std::string name;
  if (row < 0 || row >= static_cast<int>(std::size(kRowNames)) || !DemoTownWord(kRowNames[row], 1, &name)) return "";
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

bool DemoTownWord(int entry, int edition, std::string* out) {
  for (const Word& w : kWords) {
    if (w.entry != entry) continue;
    if (edition == 2) *out = w.jp ? DemoWideText(w.jp) : "";
    else *out = w.us;
    return true;
  }
  return false;
}

std::string DemoTownSpeech(int edition, int line, int pages, int pagesJp) {
  return edition == 2 ? PagedSpeech(kTownSaid, std::size(kTownSaid), line, pagesJp, true)
                      : PagedSpeech(kTownSaid, std::size(kTownSaid), line, pages, false);
}

std::string DemoTavernSpeech(int edition, int line) {
  return PagedSpeech(kTavernSaid, std::size(kTavernSaid), line, 0, edition == 2);
}

DemoBox DemoShopLineBox(int line) {
  // The menus' and the yes/no boxes' words; every other line is a prompt of
  // the message box beside the shopkeeper's face.
  struct WordLine {
    int line;
    DemoBox box;
  };
  constexpr WordLine kWordLines[] = {
      {2, DemoBox::kShopMenu},         {3, DemoBox::kShopCategories}, {37, DemoBox::kShopCategories},
      {48, DemoBox::kItemCategories},  {8, DemoBox::kShopYesNo},      {16, DemoBox::kShopYesNo},
      {20, DemoBox::kShopYesNo},       {25, DemoBox::kShopYesNo},     {33, DemoBox::kShopYesNo},
      {41, DemoBox::kShopYesNo},       {58, DemoBox::kShopYesNo},     {62, DemoBox::kShopYesNo},
  };
  for (const WordLine& w : kWordLines)
    if (w.line == line) return w.box;
  return DemoBox::kTown;
}

bool DemoShopLineIsWords(int line) { return DemoShopLineBox(line) != DemoBox::kTown; }

std::string DemoShopWords(int edition, int line) {
  // Lines no screen shows read as a prompt.
  ShopLine said = {line, "Thank you.", "THANK YOU"};
  for (const ShopLine& s : kShop)
    if (s.line == line) said = s;
  if (edition != 2) return said.us;
  if (DemoShopLineIsWords(line)) return DemoWideText(said.jp);
  // A prompt's rows start right of the shopkeeper's face, as the other top
  // boxes' Japanese lines do. The member's name: the Japanese printer
  // substitutes "#32" too.
  // (The shop's message box holds the speech box's columns and lead.)
  std::string text = DemoWideText(SpeechLines(said.jp, edition));
  if (line == 12 || line == 18 || line == 19) {
    const std::string lead(static_cast<std::size_t>(DemoBoxSizeOf(DemoBox::kTown, edition).lead), ' ');
    text = DemoWideText(lead) + "#32\n" + text;
  }
  return text;
}

}  // namespace ksdisc
