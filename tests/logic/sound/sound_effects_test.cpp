// Sound effects: voice pairs, held effects and their release, volumes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/sound/sound_effects.h"
#include "tests/logic/sound/sound_driver_fixture.h"

namespace KS_EDITION_NS {
namespace {

using Voices = std::vector<std::string>;

// Fixture that starts the driver as its parent does and then writes four effect rows of its own
// into SfxTable, so each test's expected calls follow from these rows alone.
#define SoundEffectTest KS_EDITION_NAME(SoundEffectTest)
class SoundEffectTest : public SoundDriverTest {
 protected:
  void SetUp() override {
    SoundDriverTest::SetUp();
    // Row fields go in the order vab, program, note, volume, kind, tone, as the key-on calls
    // checked below show: row 1 keys vab 2, program 0, tones 4 and 5, note 26.
    SfxTable[1] = {2, 0, 26, 85, SFX_ONE_SHOT, 4};
    SfxTable[3] = {2, 0, 24, 90, SFX_HOLD, 0};
    SfxTable[4] = {2, 0, 24, 83, SFX_RELEASE, 0};
    // Row 9 has volume 0, so its pair keys on at level 0 whatever the effect volume.
    SfxTable[9] = {0, 0, 24, 0, SFX_ONE_SHOT, 6};
  }

  // The voices each effect keyed on or off, as "on 20", "off 22".
  static Voices Play(std::initializer_list<u16> words) {
    // The record is cleared first so that only the calls made by these words are reduced.
    gSoundCallRecord.Clear();
    for (u16 w : words) IssueSoundCommand(w);
    Voices out;
    for (const std::string& c : gSoundCallRecord.calls) {
      const size_t open = c.find('(');
      // Takes the text between the first '(' and the next ',' or ')': for "SsUtKeyOn(20,2,...)"
      // open is 9 and the comma is at 12, giving "20".
      const std::string voice = c.substr(open + 1, c.find_first_of(",)", open) - open - 1);
      // rfind with position 0 is a prefix test; every call that is not a key-on is reported as
      // "off".
      out.push_back((c.rfind("SsUtKeyOn", 0) == 0 ? "on " : "off ") + voice);
    }
    return out;
  }
};

// Each one-shot keys two voices, and the pairs go 20/21, 22/23 and then back to 20/21, so only two
// pairs take turns.
TEST_F(SoundEffectTest, OneShotsTakeThePairsInTurn) {
  EXPECT_EQ(Play({0x0501, 0x0501, 0x0501}),
            (Voices{"on 20", "on 21", "on 22", "on 23", "on 20", "on 21"}));
}

TEST_F(SoundEffectTest, AHeldEffectKeepsItsPairUntilReleased) {
  // The held effect keeps 20/21, so while it is held every one-shot lands on 22/23.
  EXPECT_EQ(Play({0x0503, 0x0501, 0x0501}), (Voices{"on 20", "on 21", "on 22", "on 23", "on 22", "on 23"}));
  // The release keys off the held pair and clears sfxHeld, after which the next one-shot takes
  // 20/21 again.
  EXPECT_EQ(Play({0x0504, 0x0501}), (Voices{"off 20", "off 21", "on 20", "on 21"}));
  EXPECT_EQ(gSoundDriver.sfxHeld, 0);
}

TEST_F(SoundEffectTest, AReleaseWithoutHoldKeysOffTheNextPair) {
  // With nothing held, the release keys off the pair the turn would hand out next, here 22/23.
  EXPECT_EQ(Play({0x0501, 0x0504}), (Voices{"on 20", "on 21", "off 22", "off 23"}));
}

TEST_F(SoundEffectTest, TheTwoVoicesSoundTwoTonesAtTheScaledVolume) {
  Play({0x0501});
  // The levels fit volume times effectVolume over 128, rounded down: 85 × 127 / 128 gives 84.
  EXPECT_EQ(gSoundCallRecord.calls,
            (Voices{"SsUtKeyOn(20,2,0,4,26,0,84,84)", "SsUtKeyOn(21,2,0,5,26,0,84,84)"}));
  // Mono lowers the effect volume to 108, so 85 × 108 / 128 gives 71; row 9's volume 0 stays 0.
  IssueSoundCommand(1);  // mono
  Play({0x0501, 0x0509});
  EXPECT_EQ(gSoundCallRecord.calls,
            (Voices{"SsUtKeyOn(22,2,0,4,26,0,71,71)", "SsUtKeyOn(23,2,0,5,26,0,71,71)",
                    "SsUtKeyOn(20,0,0,6,24,0,0,0)", "SsUtKeyOn(21,0,0,7,24,0,0,0)"}));
}

TEST_F(SoundEffectTest, EveryEffectBringsTheMasterBack) {
  // Word 32 fades the master out at speed 32, which takes 512 / 32 = 16 frames to reach 0.
  IssueSoundCommand(32);
  for (int i = 0; i < 16; ++i) SoundTick();  // the master fade-out reaches silence
  EXPECT_EQ(gSoundDriver.masterVolume, 0);
  IssueSoundCommand(0x0501);
  EXPECT_EQ(QueuedSteps().back(), SOUND_STEP_FULL_MASTER);
  while (!QueuedSteps().empty()) SoundTick();
  EXPECT_EQ(gSoundDriver.masterVolume, 127);
}

TEST_F(SoundEffectTest, WordsPastTheTableAreIgnored) {
  // From 0x0610 on, a word keys no voice and queues no step.
  for (u16 w : {0x0610, 0x06FF, 0x07FF}) {
    EXPECT_EQ(Play({w}), Voices{});
    EXPECT_EQ(QueuedSteps(), std::vector<int>{});
  }
  EXPECT_EQ(Play({0x060F}).size(), 2u);  // the last row still keys its (silent) pair
}

}  // namespace
}  // namespace KS_EDITION_NS
