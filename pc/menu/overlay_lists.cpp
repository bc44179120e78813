// The DISC and LANGUAGE rows' lists and labels: the discs the start-up found
// and the language packs installed, read again at every opening. A choice
// there takes effect at the next start; " *" marks it until then.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/lang/langpack.h"
#include "pc/menu/options_overlay.h"
#include "pc/menu/overlay_state.h"

namespace KS_EDITION_NS {

namespace {

constexpr const char* kPendingMarker = " *";
constexpr const char* kOwnDiscCode = kJapanese ? "jp" : "us";
constexpr const char* kFallbackSerial = kJapanese ? "SLPM-99214" : "SLUS-93120";

// Latin-1's letters U+00C0..U+00FF without their accents.
constexpr char kLatin1Folds[] = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUY__aaaaaaaceeeeiiiidnooooo/ouuuuy_y";
static_assert(sizeof kLatin1Folds == 64 + 1);

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void CopyName(char* out, std::size_t size, const char* text) { std::snprintf(out, size, "%s", text ? text : ""); }

int ListedPack(const char* dirName) {
  const MenuOverlayState& m = gMenuOverlay;
  if (!dirName || !*dirName) return 0;
  for (int i = 0; i < m.langCount; i++)
    if (std::strcmp(m.langDirNames[i], dirName) == 0) return i + 1;
  return 0;
}

void ReadLanguageList() {
  MenuOverlayState& m = gMenuOverlay;
  // The pack chosen before (or, the first time, the one running) is matched
  // again by its folder name in the new list.
  char remembered[MENU_LANG_NAME_SIZE];
  if (m.langSel >= 1 && m.langSel <= m.langCount) CopyName(remembered, sizeof remembered, m.langDirNames[m.langSel - 1]);
  else if (m.langCount > 0) remembered[0] = '\0';
  else CopyName(remembered, sizeof remembered, PC_LangPackName());

  const int listed = PC_LangPackList(m.langDirNames, m.langDisplayNames, MENU_LANG_MAX);
  m.langCount = listed < 0 ? 0 : (listed > MENU_LANG_MAX ? MENU_LANG_MAX : listed);
  m.langSel = ListedPack(remembered);
  PC_BuildLanguageLabels();
}

void ReadDiscList() {
  MenuOverlayState& m = gMenuOverlay;
  struct Source {
    const char* variable;
    const char* code;
  };
  static constexpr Source kSources[] = {{"KS_DISC_ID_US", "us"}, {"KS_DISC_ID_ASIA", "us"}, {"KS_DISC_ID_JP", "jp"}};
  m.discCount = 0;
  for (const Source& s : kSources) {
    const char* serial = std::getenv(s.variable);
    if (!serial || !*serial) continue;
    CopyName(m.discCodes[m.discCount], sizeof m.discCodes[0], s.code);
    CopyName(m.discSerials[m.discCount], sizeof m.discSerials[0], serial);  // cut to 15 characters
    m.discCount++;
  }
  if (m.discCount == 0) {
    CopyName(m.discCodes[0], sizeof m.discCodes[0], kOwnDiscCode);
    CopyName(m.discSerials[0], sizeof m.discSerials[0], kFallbackSerial);
    m.discCount = 1;
  }
  m.discDefault = 0;
  for (int i = 0; i < m.discCount; i++) {
    if (std::strcmp(m.discCodes[i], kOwnDiscCode) == 0) {
      m.discDefault = i;
      break;
    }
  }
  const char* booted = std::getenv("KS_DISC_BOOTED");
  if (booted && *booted) {
    for (int i = 0; i < m.discCount; i++) {
      if (std::strcmp(m.discSerials[i], booted) == 0) {
        m.discDefault = i;
        break;
      }
    }
  }
  // A choice made earlier in this run stays in force.
  if (!m.discInitialised || m.discSel < 0 || m.discSel >= m.discCount) {
    m.discInitialised = 1;
    m.discSel = m.discDefault;
  }
  PC_BuildDiscLabels();
}

}  // namespace

void PC_MenuReadLists() {
  ReadLanguageList();
  ReadDiscList();
}

void PC_BuildDiscLabels() {
  MenuOverlayState& m = gMenuOverlay;
  for (int j = 0; j <= MENU_DISC_MAX; j++) {
    char* label = m.discLabelText[j];
    if (j < m.discCount) {
      const bool pending = j == m.discSel && j != m.discDefault;
      std::snprintf(label, MENU_DISC_LABEL_SIZE, "%.15s%s", m.discSerials[j], pending ? kPendingMarker : "");
    } else {
      label[0] = '\0';
    }
    m.discLabels[j] = label;
  }
}

void PC_BuildLanguageLabels() {
  MenuOverlayState& m = gMenuOverlay;
  const int active = ListedPack(PC_LangPackName());
  std::snprintf(m.langLabelText[0], MENU_LANG_LABEL_SIZE, "OFF%s", m.langSel == 0 && active != 0 ? kPendingMarker : "");
  m.langLabels[0] = m.langLabelText[0];
  for (int n = 1; n <= MENU_LANG_MAX; n++) {
    char* label = m.langLabelText[n];
    if (n <= m.langCount) {
      char folded[MENU_LANG_FOLDED_MAX + 1];
      PC_MenuFoldName(m.langDisplayNames[n - 1], folded);
      std::snprintf(label, MENU_LANG_LABEL_SIZE, "%s%s", folded, m.langSel == n && n != active ? kPendingMarker : "");
    } else {
      label[0] = '\0';
    }
    m.langLabels[n] = label;
  }
}

void PC_MenuFoldName(const char* utf8, char* out) {
  int n = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8 ? utf8 : "");
  while (*p && n < MENU_LANG_FOLDED_MAX) {
    const unsigned char c = *p;
    if (c < 0x80) {
      out[n++] = UpperAscii(static_cast<char>(c));
      p++;
      continue;
    }
    if (c == 0xC2 || c == 0xC3) {
      if (!p[1]) break;  // a lead byte at the end ends the name
      if ((p[1] & 0xC0) == 0x80) {
        const unsigned code = ((c & 0x1Fu) << 6) | (p[1] & 0x3Fu);
        if (code >= 0xC0) out[n++] = UpperAscii(kLatin1Folds[code - 0xC0]);
        p += 2;  // U+0080..U+00BF are dropped with both bytes
        continue;
      }
    }
    p++;  // any other byte of 0x80 and above is dropped by itself
  }
  out[n] = '\0';
}

}  // namespace KS_EDITION_NS
