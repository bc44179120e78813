// ks-items: the item tables, the shop stock and the item lists' texts as the
// shop screens see them.
//
//   ks-items [--edition us|jp] --town N
//       town N (0..255) shop S, then the shop's weapons, armour and items lists, one
//       line each, ids separated by spaces
//   ks-items [--edition us|jp] --item N
//       item N (0..255) price P sell S kind K power W equip C... (S is "-" when it
//       cannot be sold; C the unit categories that may equip it, or "-")
//   ks-items [--edition us|jp] --list stock SHOP LIST TOP COUNT
//   ks-items [--edition us|jp] --list depot CATEGORY TOP COUNT [--prices] [--store ID=N ...]
//   ks-items [--edition us|jp] --list member [--prices] W,H,B,C1,C2
//       the list's text: "line K HEX" for each 27-byte line (upper-case hex,
//       no spaces), then "end HEX" for the bytes after the last line through
//       the 0; the member list is of a member holding those item ids
//   ks-items [--edition us|jp] --compare ITEM HELD CATEGORY
//       "text HEX" through the 0: ITEM offered to a member of unit category
//       CATEGORY holding HELD in the item's slot
//   ks-items [--edition us|jp] --gold N [--one-byte]
//       "text HEX" through the 0; with --one-byte (USA/Asia edition) the
//       one-byte form as text "..."
//
// The lists take the item names from the deployment's data file
// (KS_DEPLOY_DIR); without one they end with status 1. Bad arguments: the
// usage, status 2.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/common/cli_args.h"
#include "tools/items/items_tool.h"

using kstools::ParseInt;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: ks-items [--edition us|jp] --town N | --item N\n"
               "       | --list stock SHOP LIST TOP COUNT\n"
               "       | --list depot CATEGORY TOP COUNT [--prices] [--store ID=N ...]\n"
               "       | --list member [--prices] W,H,B,C1,C2\n"
               "       | --compare ITEM HELD CATEGORY | --gold N [--one-byte]\n");
  return 2;
}

struct Range {
  long low, high;
};

// Exactly `n` numbers from argv[*i], each in its range.
bool TakeNumbers(int argc, char** argv, int* i, int n, const Range* ranges, int* out) {
  for (int k = 0; k < n; ++k) {
    if (*i >= argc || !ParseInt(argv[*i], ranges[k].low, ranges[k].high, &out[k])) return false;
    ++*i;
  }
  return true;
}

// "W,H,B,C1,C2": five item bytes.
bool ParseItems(const std::string& text, int* out) {
  std::size_t start = 0;
  for (int k = 0; k < 5; ++k) {
    const std::size_t comma = text.find(',', start);
    if ((k < 4) != (comma != std::string::npos)) return false;
    const std::string part = text.substr(start, k < 4 ? comma - start : std::string::npos);
    if (!ParseInt(part.c_str(), 0, 255, &out[k])) return false;
    start = comma + 1;
  }
  return true;
}

bool ParseStore(const char* text, ksitems::StoreCount* s) {
  const char* eq = std::strchr(text, '=');
  if (!eq) return false;
  return ParseInt(std::string(text, eq).c_str(), 0, 149, &s->item) && ParseInt(eq + 1, -32768, 32767, &s->count);
}

bool ParseList(int argc, char** argv, int* i, ksitems::Request* r) {
  if (*i >= argc) return false;
  const std::string kind = argv[(*i)++];
  if (kind == "stock") {
    r->mode = ksitems::Mode::Stock;
    const Range ranges[] = {{0, 9}, {0, 9}, {0, 32767}, {0, 7}};
    return TakeNumbers(argc, argv, i, 4, ranges, r->values);
  }
  if (kind == "depot") {
    r->mode = ksitems::Mode::Depot;
    const Range ranges[] = {{0, 2}, {0, 32767}, {0, 7}};
    if (!TakeNumbers(argc, argv, i, 3, ranges, r->values)) return false;
    while (*i < argc) {
      const std::string a = argv[*i];
      if (a == "--prices" && !r->prices) {
        r->prices = true;
        ++*i;
      } else if (a == "--store") {
        ++*i;
        int n = 0;
        ksitems::StoreCount s{};
        while (*i < argc && std::strncmp(argv[*i], "--", 2) != 0) {
          if (!ParseStore(argv[(*i)++], &s)) return false;
          r->stores.push_back(s);
          ++n;
        }
        if (n == 0) return false;
      } else {
        return false;
      }
    }
    return true;
  }
  if (kind == "member") {
    r->mode = ksitems::Mode::Member;
    if (*i < argc && std::strcmp(argv[*i], "--prices") == 0) {
      r->prices = true;
      ++*i;
    }
    return *i < argc && ParseItems(argv[(*i)++], r->values);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  ksitems::Request r;
  bool japanese = false;
  int i = 1;
  if (i < argc && std::strcmp(argv[i], "--edition") == 0) {
    if (i + 1 >= argc || !kstools::ParseEdition(argv[i + 1], &japanese)) return Usage();
    i += 2;
  }
  if (i >= argc) return Usage();
  const std::string mode = argv[i++];
  bool ok = false;
  if (mode == "--town" || mode == "--item") {
    // A town index and an item id are bytes of the game's records; ids past
    // the tables show the bounded lookups.
    r.mode = mode == "--town" ? ksitems::Mode::Town : ksitems::Mode::Item;
    ok = i < argc && ParseInt(argv[i++], 0, 255, &r.values[0]);
  } else if (mode == "--list") {
    ok = ParseList(argc, argv, &i, &r);
  } else if (mode == "--compare") {
    r.mode = ksitems::Mode::Compare;
    const Range ranges[] = {{0, 255}, {0, 255}, {0, 255}};
    ok = TakeNumbers(argc, argv, &i, 3, ranges, r.values);
  } else if (mode == "--gold") {
    r.mode = ksitems::Mode::Gold;
    ok = i < argc && ParseInt(argv[i++], &r.values[0]);
    if (ok && i < argc && std::strcmp(argv[i], "--one-byte") == 0 && !japanese) {
      r.oneByte = true;
      ++i;
    }
  }
  if (!ok || i != argc) return Usage();
  return japanese ? jp::RunItemsTool(r) : us::RunItemsTool(r);
}
