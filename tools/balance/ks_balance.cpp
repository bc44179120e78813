// ks-balance: Tactical Mode's balance patches, switched and read word by
// word, on the tables as the program starts them (no data file).
//
//   ks-balance [--edition us|jp] WORD ...
//
// Words run in order:
//   on, off                 set the mode and apply (KS_BALANCE_DUMP dumps)
//   marker                  "marker B applied A entries N" (B: byte 68 of the
//                           card header, in decimal)
//   image                   "image" and 16 hex digits: FNV-1a-64 of every
//                           patched table's bytes (pointer tables as pointers)
//   spell S                 "spell S record AREA KIND RANGE FIELD LEVEL MP
//                           effects MAIN TARGET DEFEAT AMOUNT CATEGORY sound
//                           0xWWWW" (the hit sound)
//   learn C P S, level S, bonus I, mpfactor K, expbase M
//                           the word, its arguments, then the value
//   desc S, item I, name S  the word, the id and the text in double quotes
//                           (item: both description tables); bytes outside
//                           0x20-0x7E as \xNN, and \" and \\ for a quote and a backslash
//   spelldump C K L P F S s0..s9
//                           the spell dump (KS_SPELL_DUMP) of these values
// Bad arguments: the usage, status 2.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/balance/balance_tool.h"
#include "tools/common/cli_args.h"

namespace {

struct WordShape {
  const char* name;
  int argCount;
  long high[16];  // the largest value of each argument (the least is 0)
};

// spell, desc and name take the 72 spell ids the three spell tables share.
const WordShape kWords[] = {
    {"on", 0, {}},
    {"off", 0, {}},
    {"marker", 0, {}},
    {"image", 0, {}},
    {"spell", 1, {71}},
    {"learn", 3, {12, 1, 9}},
    {"level", 1, {35}},
    {"bonus", 1, {103}},
    {"mpfactor", 1, {7}},
    {"expbase", 1, {43}},
    {"desc", 1, {71}},
    {"item", 1, {100}},
    {"name", 1, {71}},
    {"spelldump", 16, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
};

int Usage() {
  std::fprintf(stderr,
               "usage: ks-balance [--edition us|jp] WORD ...\n"
               "  words: on | off | marker | image | spell S | learn C P S | level S | bonus I | mpfactor K |\n"
               "         expbase M | desc S | item I | name S | spelldump C K L P F S s0..s9\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool japanese = false;
  std::vector<ksbalance::Word> words;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--edition") == 0) {
      if (++i >= argc || !kstools::ParseEdition(argv[i], &japanese)) return Usage();
      continue;
    }
    const WordShape* shape = nullptr;
    for (const WordShape& w : kWords)
      if (std::strcmp(argv[i], w.name) == 0) shape = &w;
    if (!shape || i + shape->argCount >= argc) return Usage();
    ksbalance::Word word{shape->name, {}};
    for (int a = 0; a < shape->argCount; ++a) {
      int v = 0;
      if (!kstools::ParseInt(argv[++i], 0, shape->high[a], &v)) return Usage();
      word.args.push_back(v);
    }
    words.push_back(word);
  }
  if (words.empty()) return Usage();
  return japanese ? jp::RunBalanceTool(words) : us::RunBalanceTool(words);
}
