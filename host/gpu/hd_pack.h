// HD pack discovery: finding the pack folder beside the program, reading its
// manifest and answering whether HD replacement is on, where its backgrounds
// and movies are, and what the options overlay shows on its HD PACK row.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int kHdGameSize = 80;    // the manifest's "game", 79 characters at most
inline constexpr int kHdDirSize = 1088;   // backgrounds and videos folder paths
inline constexpr int kHdManifestMax = 8191;  // bytes of a manifest that are searched

// This edition's disc serial, which a pack's "game" must equal.
inline constexpr const char* kHdSerial = kJapanese ? "SLPM-99214" : "SLUS-93120";

// Pack state of this edition, set once by the probe.
struct HdPackState {
  s32 probed;
  s32 present;  // a manifest with a non-empty "game" was found
  s32 valid;    // present, for this edition, version 2 or above
  s32 packVersion, manifestCount, manifestVideos;
  char game[kHdGameSize];
  char backgroundsDir[kHdDirSize];  // set for a valid pack only
  char videosDir[kHdDirSize];
  s32 hdPackEnvRead;        // KS_HD_PACK has been read
  const char* hdPackEnv;    // its value, or null
};
extern HdPackState gHdPack;

// Runs the discovery once; later calls return at once.
void PC_HdPackProbe();
// Reads one manifest; 1 when it names a game (written to `game`, 80 bytes).
int PC_HdReadManifest(const char* path, char* game);
// The same for a manifest's text (NUL-terminated, already cut to 8191 bytes).
int PC_HdParseManifest(const char* text, char* game);
// 1 while HD replacement from an HD pack (or KS_HD_PACK) is on.
s32 PC_HdPackEnabled();
// 1 when PC_HdPackEnabled is true or a language pack has a backgrounds folder.
s32 PC_HdAnySource();
// Probes, then returns whether the pack is usable.
s32 PC_HdPackValid();
// Why the pack cannot be used ("NO PACK", "WRONG GAME", "OUTDATED PACK"), or
// null when it can.
const char* PC_HdPackStatusText();
// Where HD movies are looked for: KS_HD_VIDEOS, else the valid pack's videos
// folder while the HD PACK option is on; null otherwise.
const char* PC_HdVideosDir();
// The KS_HD_PACK folder (read once), or null when unset.
const char* PC_HdPackEnvDir();

// The HD PACK row's flag (KS_HDPACK): 0 until the HD pack probe or the row sets it.
extern s32 gHdPackOption;

}  // namespace KS_EDITION_NS
