// The edition side of ks-sound: the boot's sound start-up on the deployed
// disc, then fields of the game's per-field sound services.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/platform/input_registry.h"
#include "host/platform/log_file.h"
#include "host/platform/platform.h"
#include "host/platform/switches.h"
#include "host/start/vsync.h"
#include "logic/core/game_state.h"
#include "logic/sound/sound_loaders.h"
#include "logic/sound/sound_driver.h"
#include "logic/sound/xa_track.h"
#include "tools/common/deployed_disc.h"
#include "tools/common/virtual_clock.h"
#include "tools/sound/sound_tool.h"
#include "tools/tonegen/wav_capture_edition.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kBootSoundBanks = 3;

// The library's logs, each written into the working folder when its switch is set.
struct SoundLog {
  const char* variable;
  const char* name;
};
constexpr SoundLog kLogs[] = {
    {"KS_SFX_LOG", "ks_sfx_log.txt"}, {"KS_SEQ_LOG", "ks_seq_log.txt"}, {"KS_XA_LOG", "ks_xa_log.txt"}};

// The logs of an earlier run must not be taken for this one's: once the run
// is sure to happen, the logs it is about to write are removed (a link
// itself, never what it names; never a file the tool reads), and only those.
void DiscardOldLogs() {
  for (const SoundLog& log : kLogs)
    if (ks::EnvValue(log.variable)) platform::DiscardLogFile(log.name);
}

// The library writes its logs into the working folder; a copy of this run's
// goes to standard error, where a caller of the tool looks.
void CopyLogsToStderr() {
  std::fflush(nullptr);
  for (const SoundLog& log : kLogs) {
    const char* name = log.name;
    // A log the library refused to write (a file the tool reads) is not this run's.
    if (!ks::EnvValue(log.variable) || platform::IsProcessInput(name)) continue;
    FILE* f = platform::OpenInputFile(name, platform::InputKind::RegularFile);
    if (!f) continue;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) std::fwrite(buf, 1, n, stderr);
    std::fclose(f);
  }
}

}  // namespace

int RunSoundTool(const kssound::Args& args) {
  std::vector<std::string> read;
  if (!MountDeployedDisc("ks-sound", &read)) return 1;
  if (!args.wav.empty()) {
    // Never over the disc or the data file the sound comes from.
    std::vector<const char*> inputs;
    for (const std::string& path : read) inputs.push_back(path.c_str());
    if (!kscapture::Open(args.wav.c_str(), inputs.data(), inputs.size())) {
      std::fprintf(stderr, "ks-sound: %s\n", kscapture::Error());
      return kscapture::Refused() ? 2 : 1;
    }
    InstallWavCapture();
    kstools::UseVirtualClock();
  }
  DiscardOldLogs();

  // As the boot state does.
  gState.noLoadAnim = 1;
  StartSoundEngine();
  SetXaBaseSector(XA_BASE_SECTOR);
  for (int bank = 0; bank < kBootSoundBanks; ++bank) {
    LoadSoundBank(bank);
    WaitSoundBank();
  }
  SetMusicTrack(0);
  WaitMusicTrack();

  for (long field = 0; field < args.fields; ++field) {
    for (const kssound::Cue& c : args.cues) {
      if (c.field == field) IssueSoundCommand(static_cast<u16>(c.word));
    }
    SoundTick();
    VSync(0);  // the XA pump and the mixer
  }

  int status = 0;
  if (!args.wav.empty()) {
    if (kscapture::Finish()) {
      std::fprintf(stderr, "ks-sound: wrote %s (%u frames, 44100 Hz stereo)\n", args.wav.c_str(),
                   kscapture::CapturedFrames());
    } else {
      std::fprintf(stderr, "ks-sound: %s\n", kscapture::Error());
      status = 1;
    }
  }
  CopyLogsToStderr();
  return status;
}

}  // namespace KS_EDITION_NS
