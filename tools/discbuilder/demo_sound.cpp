#include "tools/discbuilder/demo_sound.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "logic/sound/music_tables.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/disc_builder.h"

namespace ksdisc {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kBlock = 28;
constexpr int kMusicPreamble = 1360;
constexpr std::uint32_t kMusicBodySectors = 130;  // bank 1's body takes two loader chunks

// ADSR words: attack shift/step, decay shift, sustain level; sustain and release.
constexpr std::uint16_t Adsr1(int attackShift, int decayShift, int sustainLevel, bool expAttack = false) {
  return static_cast<std::uint16_t>((expAttack ? 0x8000 : 0) | (attackShift << 10) | (decayShift << 4) |
                                    sustainLevel);
}
constexpr std::uint16_t Adsr2(int releaseShift) {  // sustain held, exponential release
  return static_cast<std::uint16_t>((31 << 8) | (3 << 6) | 0x20 | releaseShift);
}

std::int16_t Clip(double x) { return static_cast<std::int16_t>(std::lround(std::clamp(x, -32000.0, 32000.0))); }

// `periods` periods of `period` samples of a wave with the given harmonic
// amplitudes.
std::vector<std::int16_t> Harmonics(int period, int periods, const std::vector<double>& amps, double level) {
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(period * periods));
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    double x = 0;
    for (std::size_t k = 0; k < amps.size(); ++k) {
      x += amps[k] * std::sin(2 * kPi * static_cast<double>((k + 1) * i) / period);
    }
    pcm[i] = Clip(level * x);
  }
  return pcm;
}

// A decaying tone: harmonics fading faster the higher they are.
std::vector<std::int16_t> Pluck(int period, double seconds) {
  const int n = static_cast<int>(seconds * 44100);
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = i / 44100.0;
    double x = 0;
    for (int k = 1; k <= 6; ++k) x += std::exp(-t * 3.0 * k) / k * std::sin(2 * kPi * k * i / period);
    pcm[static_cast<std::size_t>(i)] = Clip(14000 * x);
  }
  return pcm;
}

// Deterministic noise in -1..1.
struct Noise {
  std::uint32_t seed = 22222;
  double Next() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 16) & 0x7fff) / 16383.5 - 1.0;
  }
};

std::vector<std::int16_t> Kick() {
  std::vector<std::int16_t> pcm(13230);
  double phase = 0;
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    const double t = static_cast<double>(i) / 44100;
    phase += 2 * kPi * (45 + 90 * std::exp(-t * 25)) / 44100;
    pcm[i] = Clip(26000 * std::exp(-t * 9) * std::sin(phase));
  }
  return pcm;
}

std::vector<std::int16_t> NoiseHit(double seconds, double decay, double toneHz, double brightness) {
  Noise noise;
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * 44100));
  double low = 0;
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    const double t = static_cast<double>(i) / 44100;
    const double n = noise.Next();
    low += (n - low) * (1 - brightness);
    const double x = (n - low) * 0.7 + (toneHz > 0 ? 0.5 * std::sin(2 * kPi * toneHz * t) : 0);
    pcm[i] = Clip(20000 * std::exp(-t * decay) * x);
  }
  return pcm;
}

std::vector<std::int16_t> Sweep(double fromHz, double toHz, double seconds, double decay) {
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * 44100));
  double phase = 0;
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    const double t = static_cast<double>(i) / 44100;
    phase += 2 * kPi * (fromHz + (toHz - fromHz) * t / seconds) / 44100;
    pcm[i] = Clip(18000 * std::exp(-t * decay) * std::sin(phase));
  }
  return pcm;
}

// A looping wash of filtered noise whose loop joins without a click: the
// loop is a whole number of blocks and its two ends are faded into each other.
std::vector<std::int16_t> Wash(int blocks) {
  Noise noise;
  const int n = blocks * kBlock;
  std::vector<double> x(static_cast<std::size_t>(n));
  double low = 0;
  for (double& v : x) {
    low += (noise.Next() - low) * 0.08;
    v = low;
  }
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(n));
  const int fade = 8 * kBlock;
  for (int i = 0; i < n; ++i) {
    double v = x[static_cast<std::size_t>(i)];
    if (i < fade) v = v * i / fade + x[static_cast<std::size_t>(n - fade + i)] * (fade - i) / fade;
    pcm[static_cast<std::size_t>(i)] = Clip(60000 * v);
  }
  return pcm;
}

VabToneSpec MusicTone(int vag, int centre, int fine, int keyMin, int keyMax, std::uint16_t adsr1, std::uint16_t adsr2,
                      int pan = 64, int vol = 110, int mode = 0) {
  VabToneSpec t;
  t.vag = vag;
  t.centre = centre;
  t.fine = fine;
  t.keyMin = keyMin;
  t.keyMax = keyMax;
  t.adsr1 = adsr1;
  t.adsr2 = adsr2;
  t.pan = pan;
  t.vol = vol;
  t.mode = mode;
  return t;
}

VabProgramSpec ProgramOf(int number, std::vector<VabToneSpec> tones, int vol = 120, int pan = 64) {
  VabProgramSpec p;
  p.number = number;
  p.vol = vol;
  p.pan = pan;
  p.tones = std::move(tones);
  return p;
}

// Bank 1: the music instruments. Periods of 112 samples play at 393.75 Hz, a
// little sharp of G4: centre 67 with fine tune 10 (1/128 semitone) corrects it.
VabSpec MusicBank() {
  VabSpec spec;
  // 1 lead: two periods of onset, then a loop of four periods (16 blocks).
  spec.vags.push_back(EncodeVag(Harmonics(112, 6, {1.0, 0.45, 0.25, 0.12, 0.06}, 15000), 224));
  // 2 bass, an octave lower (224-sample periods), loop of two periods.
  spec.vags.push_back(EncodeVag(Harmonics(224, 3, {1.0, 0.5, 0.33, 0.25, 0.2, 0.16}, 14000), 224));
  // 3 pluck, a one-shot that fades by itself.
  spec.vags.push_back(EncodeVag(Pluck(112, 0.7)));
  // 4 pad: odd harmonics, loop of four periods.
  spec.vags.push_back(EncodeVag(Harmonics(112, 6, {1.0, 0.0, 0.3, 0.0, 0.15, 0.0, 0.07}, 13000), 224));
  // 5 kick, 6 snare, 7 hat: one-shots.
  spec.vags.push_back(EncodeVag(Kick()));
  spec.vags.push_back(EncodeVag(NoiseHit(0.22, 14, 185, 0.3)));
  spec.vags.push_back(EncodeVag(NoiseHit(0.06, 60, 0, 0.05)));
  const std::uint16_t held = Adsr2(12);
  spec.programs = {
      ProgramOf(0, {MusicTone(1, 67, 10, 0, 127, Adsr1(8, 6, 11), held, 64, 110, 4)}),
      ProgramOf(1, {MusicTone(2, 55, 10, 0, 127, Adsr1(6, 4, 13), Adsr2(9))}),
      ProgramOf(2, {MusicTone(3, 67, 10, 0, 127, Adsr1(4, 0, 15), Adsr2(11), 64, 100, 4)}),
      ProgramOf(3, {MusicTone(4, 67, 10, 0, 127, Adsr1(13, 8, 12), Adsr2(14), 64, 90, 4)}),
      ProgramOf(4, {MusicTone(5, 36, 0, 0, 36, Adsr1(0, 0, 15), Adsr2(10), 64, 127),
                    MusicTone(6, 38, 0, 37, 40, Adsr1(0, 0, 15), Adsr2(10), 60, 110),
                    MusicTone(7, 42, 0, 41, 127, Adsr1(0, 0, 15), Adsr2(8), 76, 80)}),
  };
  return spec;
}

// Banks 0 and 2: effect programs of 16 tones each, sounded in pairs. The
// tones cycle through five effect samples, one of them a looping wash for
// the effects that are held until released.
VabSpec EffectBank(int programs) {
  VabSpec spec;
  spec.vags.push_back(EncodeVag(NoiseHit(0.15, 20, 0, 0.2)));
  spec.vags.push_back(EncodeVag(Sweep(300, 1200, 0.2, 6)));
  spec.vags.push_back(EncodeVag(Sweep(880, 860, 0.4, 8)));
  spec.vags.push_back(EncodeVag(Sweep(90, 60, 0.25, 10)));
  spec.vags.push_back(EncodeVag(Wash(80), 8 * kBlock));
  for (int p = 0; p < programs; ++p) {
    std::vector<VabToneSpec> tones;
    for (int t = 0; t < 16; ++t) {
      tones.push_back(MusicTone(1 + (p + t) % 5, 60, 0, 0, 127, Adsr1(0, 0, 15), Adsr2(10), t % 2 ? 88 : 40, 110));
    }
    spec.programs.push_back(ProgramOf(p, tones, 127));
  }
  return spec;
}

// Sequence events at absolute ticks; written in tick order (stable), with
// running status wherever a status repeats.
struct Event {
  std::uint32_t tick;
  std::vector<std::uint8_t> bytes;  // status first
};

std::vector<std::uint8_t> WriteSequence(std::vector<Event> events, std::uint32_t end, std::uint32_t tempo) {
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });
  SeqWriter w(480, tempo);
  std::uint32_t at = 0;
  std::uint8_t last = 0;
  for (const Event& e : events) {
    const std::uint8_t status = e.bytes[0];
    if (status == last) {
      w.Running(e.tick - at, std::vector<std::uint8_t>(e.bytes.begin() + 1, e.bytes.end()));
    } else {
      w.Running(e.tick - at, e.bytes);
    }
    last = status;
    at = e.tick;
  }
  w.End(end - at);
  return w.bytes();
}

}  // namespace

VabSpec DemoSoundBank(int slot) { return slot == 1 ? MusicBank() : EffectBank(slot == 0 ? 1 : 11); }

std::vector<std::uint8_t> DemoSequence(int variant, std::size_t maxBytes) {
  constexpr std::uint32_t q = 480;  // ticks per quarter note
  constexpr std::uint32_t bars = 4;
  const int key = variant % 5;  // transposition in semitones
  // Chord roots of the four bars (scale degrees from C), and their triads.
  static const int roots[4][4] = {{0, 9, 5, 7}, {9, 5, 0, 7}, {0, 5, 9, 7}, {5, 7, 0, 9}};
  const int* prog = roots[variant % 4];
  for (int layers = 5; layers >= 1; --layers) {
    std::vector<Event> ev;
    auto on = [&](std::uint32_t t, int ch, int note, int vel) {
      ev.push_back({t, {static_cast<std::uint8_t>(0x90 | ch), static_cast<std::uint8_t>(note),
                        static_cast<std::uint8_t>(vel)}});
    };
    auto off0 = [&](std::uint32_t t, int ch, int note) { on(t, ch, note, 0); };  // velocity-0 note-off
    auto off8 = [&](std::uint32_t t, int ch, int note) {
      ev.push_back({t, {static_cast<std::uint8_t>(0x80 | ch), static_cast<std::uint8_t>(note), 64}});
    };
    auto cc = [&](std::uint32_t t, int ch, int c, int v) {
      ev.push_back({t, {static_cast<std::uint8_t>(0xB0 | ch), static_cast<std::uint8_t>(c),
                        static_cast<std::uint8_t>(v)}});
    };
    auto pc = [&](std::uint32_t t, int ch, int p) {
      ev.push_back({t, {static_cast<std::uint8_t>(0xC0 | ch), static_cast<std::uint8_t>(p)}});
    };
    // The header's tempo is slower; the first event sets 120 beats a minute.
    ev.push_back({0, {0xFF, 0x51, 0x07, 0xA1, 0x20}});
    const struct {
      int ch, program, volume, pan;
    } setup[] = {{1, 1, 112, 64}, {9, 4, 100, 64}, {0, 0, 100, 44}, {2, 3, 72, 84}, {3, 2, 80, 96}};
    for (int l = 0; l < layers; ++l) {
      pc(0, setup[l].ch, setup[l].program);
      cc(0, setup[l].ch, 7, setup[l].volume);
      cc(0, setup[l].ch, 10, setup[l].pan);
    }
    for (std::uint32_t bar = 0; bar < bars; ++bar) {
      const std::uint32_t t0 = bar * 4 * q;
      const int root = 48 + key + prog[bar];
      const bool minor = prog[bar] == 9;
      const int third = minor ? 3 : 4;
      // Bass: root and fifth in quarter notes.
      for (int beat = 0; beat < 4; ++beat) {
        const int n = root - 12 + (beat % 2 ? 7 : 0);
        on(t0 + beat * q, 1, n, 100);
        off8(t0 + beat * q + q - 40, 1, n);
      }
      if (layers >= 2) {  // drums: kick on 1 and 3, snare on 2 and 4, hats on eighths
        for (int beat = 0; beat < 4; ++beat) {
          on(t0 + beat * q, 9, beat % 2 ? 38 : 36, beat % 2 ? 100 : 120);
          off0(t0 + beat * q + 120, 9, beat % 2 ? 38 : 36);
        }
        for (int e = 0; e < 8; ++e) {
          on(t0 + e * q / 2, 9, 42, e % 2 ? 60 : 85);
          off0(t0 + e * q / 2 + 60, 9, 42);
        }
      }
      if (layers >= 3) {  // lead: a phrase of eighth notes over the chord
        static const int shape[8] = {0, 2, 4, 7, 4, 2, 0, -1};
        for (int e = 0; e < 8; ++e) {
          if (shape[e] < 0) continue;
          const int step = shape[e];
          const int n = root + 12 + (step >= 4 ? (step == 4 ? third : 7) : step == 2 ? third : 0);
          on(t0 + e * q / 2, 0, n, 96 + (e == 0 ? 20 : 0));
          off0(t0 + e * q / 2 + q / 2 - 30, 0, n);
        }
      }
      if (layers >= 4) {  // pad: the triad held for the bar
        for (int n : {root, root + third, root + 7}) {
          on(t0, 2, n, 80);
          off8(t0 + 4 * q - 10, 2, n);
        }
      }
      if (layers >= 5) {  // pluck: sixteenth-note arpeggio in the second half of the bar
        for (int s = 8; s < 16; ++s) {
          const int n = root + 24 + (s % 3 == 0 ? 0 : s % 3 == 1 ? third : 7);
          on(t0 + s * q / 4, 3, n, 70);
          off8(t0 + s * q / 4 + q / 4, 3, n);
        }
      }
    }
    std::vector<std::uint8_t> seq = WriteSequence(ev, bars * 4 * q, 600000);
    if (seq.size() <= maxBytes) return seq;
  }
  return SeqWriter().End(0).bytes();
}

std::vector<std::uint8_t> DemoMusicTrack(const std::vector<int>& offsets, const std::vector<int>& variants) {
  std::vector<std::uint8_t> track(kMusicPreamble, 0);
  const std::string label = std::string(kSyntheticLabel) + " (music track)";
  std::memcpy(track.data(), label.data(), std::min(label.size(), track.size()));
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(offsets[i]);
    const std::size_t room = i + 1 < offsets.size() ? static_cast<std::size_t>(offsets[i + 1]) - at : 8192;
    track.resize(at, 0);
    const int variant = i < variants.size() ? variants[i] : static_cast<int>(i);
    const std::vector<std::uint8_t> seq = DemoSequence(variant, room);
    track.insert(track.end(), seq.begin(), seq.end());
  }
  return track;
}

std::vector<std::uint8_t> DemoMusicTrackRow(int row) {
  // The offsets are the driver's own table (process-wide: the same in both editions).
  std::vector<int> offsets, variants;
  for (int i = 1; i < ks::MUSIC_SET_ENTRIES; ++i) {
    if (ks::MusicSet.words[row][i] == 0) break;
    offsets.push_back(ks::MusicSet.offsets[row][i]);
    variants.push_back(ks::MusicSet.words[row][i] & 0xFF);
  }
  // A set lists its sequences in the order they lie in the track.
  std::vector<std::size_t> order(offsets.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return offsets[a] < offsets[b]; });
  std::vector<int> o, v;
  for (std::size_t i : order) {
    o.push_back(offsets[i]);
    v.push_back(variants[i]);
  }
  return DemoMusicTrack(o, v);
}

std::vector<DemoSoundFile> DemoSoundFiles() {
  // Encoding takes a moment and every demo disc and data file asks: once.
  static const std::vector<DemoSoundFile> files = [] {
  constexpr std::int32_t kLoadBuffer = 1;
  std::vector<DemoSoundFile> files;
  const struct {
    int slot, headerRow, bodyRow;
    std::uint32_t bodySectors;
  } banks[] = {{0, 27, 28, 0}, {1, 29, 30, kMusicBodySectors}, {2, 31, 32, 0}};
  for (const auto& b : banks) {
    const VabSpec spec = DemoSoundBank(b.slot);
    const std::string name = "bank" + std::to_string(b.slot);
    // The bank loader names the header's buffer itself; the body goes
    // through the load buffer in chunks.
    files.push_back({b.headerRow, name + ".vh", BuildVabHeader(spec), 0});
    files.push_back({b.bodyRow, name + ".vb", BuildVabBody(spec, b.bodySectors), kLoadBuffer});
  }
  for (int row = 0; row < ks::MUSIC_SETS; ++row) {  // music track rows 0..37 are files 45..82
    files.push_back({45 + row, "track" + std::to_string(row) + ".seq", DemoMusicTrackRow(row), 0});
  }
  return files;
  }();
  return files;
}

void DemoSfxTableRecord(const std::string& id, std::vector<std::uint8_t>* bytes) {
  constexpr int kRows = 272;
  if (id != "SfxTable" || bytes->size() != kRows * 6) return;
  // The rows whose pair is held until the row after them releases it.
  static const int kHoldRows[] = {3,   11,  16,  20,  24,  26,  34,  44,  52,  59,  64,  67,  75,  85,  91,
                                  99,  120, 124, 138, 140, 144, 147, 162, 164, 169, 177, 201, 204, 212, 230,
                                  241, 243, 245, 247, 249, 251, 253, 255, 257, 259, 261, 263, 267};
  struct Row {
    int vab, program, note, volume, mode, tone;
  };
  std::vector<Row> rows(kRows, Row{0, 0, 0, 0, 0, 0});
  for (int r = 1; r <= 268; ++r) {
    // Banks 0 and 2 cycle their five samples through a program's tones.
    const int vab = r >= 236 && r <= 239 ? 0 : 2;
    const int program = vab == 0 ? 0 : r % 11;
    rows[static_cast<std::size_t>(r)] = {vab, program, 48 + (r * 7) % 36, 60 + (r * 13) % 51, 0, (r * 2) % 16};
  }
  for (int h : kHoldRows) {
    Row& hold = rows[static_cast<std::size_t>(h)];
    // A held effect sounds the looping wash (sample 5) on its second tone.
    hold.tone = 0;
    while ((hold.program + hold.tone + 1) % 5 != 4) hold.tone = (hold.tone + 2) % 16;
    hold.mode = 1;
    rows[static_cast<std::size_t>(h + 1)] = hold;
    rows[static_cast<std::size_t>(h + 1)].mode = 2;
  }
  // The rows the game's sound design fixes.
  rows[1] = {2, 0, 26, 85, 0, 4};
  rows[3] = {2, 0, 24, 90, 1, 0};
  rows[4] = {2, 0, 24, 83, 2, 0};
  rows[230] = {2, 4, 63, 55, 1, 14};
  rows[231] = {2, 4, 63, 55, 2, 14};
  rows[236] = {0, 0, 24, 123, 0, 6};
  for (int r = 0; r < kRows; ++r) {
    const Row& v = rows[static_cast<std::size_t>(r)];
    const int values[6] = {v.vab, v.program, v.note, v.volume, v.mode, v.tone};
    for (int i = 0; i < 6; ++i) (*bytes)[static_cast<std::size_t>(r * 6 + i)] = static_cast<std::uint8_t>(values[i]);
  }
}

bool WriteDemoSamples(const std::string& dir, std::string* err) {
  const std::vector<DemoSoundFile> sound = DemoSoundFiles();
  for (int edition : {1, 2}) {
    const std::string folder = dir + "/samples/" + (edition == 2 ? "jp" : "us");
    if (!MakeDirs(folder)) {
      if (err) *err = "cannot create " + folder + ": " + std::strerror(errno);
      return false;
    }
    // Each edition's files as its disc carries them.
    for (const DemoFile& f : DemoDiscFiles(edition)) {
      for (const DemoSoundFile& s : sound) {
        if (s.row != f.row) continue;
        const std::string path = folder + "/" + s.name;
        if (!WriteWholeFile(path, f.bytes.data(), f.bytes.size(), err)) return false;
      }
    }
  }
  return true;
}

}  // namespace ksdisc
