// The XA stream: ADPCM decoding of every coding, the sector filter, and the
// life of the source's 24 buffers on the recording OpenAL fake.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "host/sound/xa_stream.h"
#include "tests/host/sound/al_fake.h"

namespace KS_EDITION_NS {

namespace {

using XaRaw = std::array<u8, XA_SECTOR_BYTES>;

XaRaw AudioSector(u8 coding, u8 file = 1, u8 channel = 0, u8 submode = 0x64) {
  XaRaw raw{};
  raw[XA_FILE_AT] = file;
  raw[XA_CHANNEL_AT] = channel;
  raw[XA_SUBMODE_AT] = submode;
  raw[XA_CODING_AT] = coding;
  return raw;
}

u8* Group(XaRaw& raw, int g) { return raw.data() + XA_GROUPS_AT + g * XA_GROUP_BYTES; }

// Sets unit u's parameter byte in group g (and its copy, which is not read).
void SetParam(XaRaw& raw, int g, int u, u8 filter, u8 shift) {
  const int at = u < 4 ? 4 + u : 8 + u;
  Group(raw, g)[at] = static_cast<u8>(filter << 4 | shift);
}

void SetNibble(XaRaw& raw, int g, int u, int j, u8 nibble) {
  u8& b = Group(raw, g)[16 + 4 * j + (u >> 1)];
  b = (u & 1) ? static_cast<u8>((b & 0x0F) | nibble << 4) : static_cast<u8>((b & 0xF0) | nibble);
}

struct Decoded {
  std::vector<s16> pcm;
  int bytes;
};

Decoded Decode(const XaRaw& raw, s32 older[2], s32 old[2]) {
  Decoded d{std::vector<s16>(XA_MAX_SAMPLES, 0x5555), 0};
  d.bytes = PC_XaDecodeSector(raw.data(), older, old, d.pcm.data());
  return d;
}

}  // namespace

TEST(KS_EDITION_NAME(XaDecode), CodingByteGivesFormat) {
  const struct {
    u8 coding;
    int stereo, rate, bits8, bytes;
  } cases[] = {
      {0x00, 0, 37800, 0, 8064}, {0x01, 1, 37800, 0, 8064}, {0x05, 1, 18900, 0, 8064},
      {0x11, 1, 37800, 1, 4032}, {0x14, 0, 18900, 1, 4032}, {0x03, 0, 37800, 0, 8064},  // reserved: mono
      {0x21, 1, 37800, 0, 8064},                                                       // reserved: 4-bit
  };
  for (const auto& c : cases) {
    const XaCoding x = PC_XaCoding(c.coding);
    EXPECT_EQ(x.stereo, c.stereo) << int(c.coding);
    EXPECT_EQ(x.rate, c.rate) << int(c.coding);
    EXPECT_EQ(x.bits8, c.bits8) << int(c.coding);
    EXPECT_EQ(x.bytes, c.bytes) << int(c.coding);
  }
}

// Hand-made vectors: one value in a chosen unit, row and group, and where it
// lands in the PCM with its value after shift and filter.
TEST(KS_EDITION_NAME(XaDecode), VectorsOfEveryCoding) {
  const struct {
    const char* what;
    u8 coding;
    int group, unit, row;
    u8 filter, shift, code;  // code: a nibble or a byte
    s32 old, older;          // history of the unit's channel before the sector
    int index;               // PCM index of the sample
    s16 value;
  } cases[] = {
      {"4-bit max, shift 0", 0x00, 0, 0, 0, 0, 0, 0x7, 0, 0, 0, 28672},
      {"4-bit -8, shift 0", 0x00, 0, 0, 0, 0, 0, 0x8, 0, 0, 0, -32768},
      {"4-bit shift 12", 0x00, 0, 0, 0, 0, 12, 0x1, 0, 0, 0, 1},
      {"4-bit shift 14 as 9", 0x00, 0, 0, 0, 0, 14, 0x1, 0, 0, 0, 8},
      {"4-bit mono unit 5 row 3", 0x00, 0, 5, 3, 0, 4, 0x3, 0, 0, 5 * 28 + 3, 768},
      {"4-bit mono group 2 unit 7", 0x00, 2, 7, 27, 0, 0, 0x1, 0, 0, (2 * 8 + 7) * 28 + 27, 4096},
      {"filter 1", 0x00, 0, 0, 0, 1, 12, 0x0, 1000, 0, 0, 938},
      {"filter 2", 0x00, 0, 0, 0, 2, 12, 0x0, 1000, 500, 0, (1000 * 115 - 500 * 52 + 32) >> 6},
      {"filter 3", 0x00, 0, 0, 0, 3, 12, 0x0, -1000, 0, 0, (-98000 + 32) >> 6},
      {"filter 7 as 4", 0x00, 0, 0, 0, 7, 12, 0x0, 1000, 0, 0, 1906},
      {"filter clamps high", 0x00, 0, 0, 0, 4, 0, 0x7, 32767, 0, 0, 32767},
      {"4-bit stereo right", 0x01, 0, 1, 0, 0, 0, 0x1, 0, 0, 1, 4096},
      {"4-bit stereo unit 3", 0x01, 0, 3, 2, 0, 0, 0x1, 0, 0, (28 + 2) * 2 + 1, 4096},
      {"4-bit stereo group 1 unit 6", 0x01, 1, 6, 0, 0, 0, 0x1, 0, 0, ((4 + 3) * 28) * 2, 4096},
      {"8-bit -128", 0x10, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, -32768},
      {"8-bit shift 8", 0x10, 0, 0, 0, 0, 8, 0x01, 0, 0, 0, 1},
      {"8-bit mono unit 3", 0x10, 0, 3, 1, 0, 0, 0x02, 0, 0, 3 * 28 + 1, 512},
      {"8-bit mono group 1", 0x10, 1, 0, 0, 0, 0, 0x02, 0, 0, 4 * 28, 512},
      {"8-bit stereo unit 3", 0x11, 0, 3, 0, 0, 0, 0x01, 0, 0, 28 * 2 + 1, 256},
      {"8-bit stereo group 1 unit 0", 0x11, 1, 0, 0, 0, 0, 0x01, 0, 0, 2 * 28 * 2, 256},
  };
  for (const auto& c : cases) {
    XaRaw raw = AudioSector(c.coding);
    // Shift 12 everywhere else: the untouched zeros stay zeros.
    for (int g = 0; g < XA_GROUPS; ++g)
      for (int u = 0; u < 8; ++u) SetParam(raw, g, u, 0, 12);
    SetParam(raw, c.group, c.unit, c.filter, c.shift);
    if (c.coding & 0x10) {
      Group(raw, c.group)[16 + 4 * c.row + c.unit] = c.code;
    } else {
      SetNibble(raw, c.group, c.unit, c.row, c.code);
    }
    const int ch = (c.coding & 3) == 1 ? (c.unit & 1) : 0;
    s32 older[2] = {0, 0}, old[2] = {0, 0};
    old[ch] = c.old;
    older[ch] = c.older;
    const Decoded d = Decode(raw, older, old);
    EXPECT_EQ(d.pcm[c.index], c.value) << c.what;
  }
}

TEST(KS_EDITION_NAME(XaDecode), HistoriesCarryAcrossSectors) {
  // A stereo sector whose last units end on known values, then sectors whose
  // first unit of each side only predicts (filter 1, zero samples).
  XaRaw first = AudioSector(0x01);
  for (int g = 0; g < XA_GROUPS; ++g)
    for (int u = 0; u < 8; ++u) SetParam(first, g, u, 0, 0);
  SetNibble(first, 17, 6, 27, 0x1);  // last left sample 4096
  SetNibble(first, 17, 7, 27, 0x2);  // last right sample 8192
  SetNibble(first, 17, 6, 26, 0x3);  // second-last left 12288
  s32 older[2] = {0, 0}, old[2] = {0, 0};
  Decode(first, older, old);
  EXPECT_EQ(old[0], 4096);
  EXPECT_EQ(old[1], 8192);
  EXPECT_EQ(older[0], 12288);

  XaRaw next = AudioSector(0x01);
  for (int g = 0; g < XA_GROUPS; ++g)
    for (int u = 0; u < 8; ++u) SetParam(next, g, u, 2, 12);
  const Decoded s = Decode(next, older, old);
  EXPECT_EQ(s.pcm[0], (4096 * 115 - 12288 * 52 + 32) >> 6);
  EXPECT_EQ(s.pcm[1], (8192 * 115 + 32) >> 6);

  // A mono sector goes on from the left history only.
  s32 older2[2] = {0, 0}, old2[2] = {0, 0};
  Decode(first, older2, old2);
  XaRaw mono = AudioSector(0x00);
  for (int g = 0; g < XA_GROUPS; ++g)
    for (int u = 0; u < 8; ++u) SetParam(mono, g, u, 1, 12);
  const Decoded m = Decode(mono, older2, old2);
  EXPECT_EQ(m.pcm[0], (4096 * 60 + 32) >> 6);
  EXPECT_EQ(old2[1], 8192);  // the right side is left as it was
}

TEST(KS_EDITION_NAME(XaDecode), AcceptRules) {
  const struct {
    u8 file, channel, submode;
    s32 wantFile, wantChannel;
    int accepted;
  } cases[] = {
      {1, 0, 0x64, -1, -1, 1}, {7, 5, 0x04, -1, -1, 1}, {2, 0, 0x64, 1, 0, 0},  {1, 3, 0x64, 1, 0, 0},
      {1, 3, 0x64, 1, -1, 1},  {1, 0, 0x08, 1, 0, 0},   {1, 0, 0x48, -1, -1, 0}, {0x81, 0, 0x64, 0x181, 0, 1},
  };
  for (const auto& c : cases) {
    const XaRaw raw = AudioSector(0x01, c.file, c.channel, c.submode);
    EXPECT_EQ(PC_XaAccepts(raw.data(), c.wantFile, c.wantChannel), c.accepted)
        << int(c.file) << "/" << int(c.channel) << " sub " << int(c.submode) << " want " << c.wantFile << "/"
        << c.wantChannel;
  }
}

#define XaStreamTest KS_EDITION_NAME(XaStreamTest)
class XaStreamTest : public testing::Test {
 protected:
  void SetUp() override {
    gXaStream = XaStream{};
    gAlFake = AlFake{};
    InstallAlFake();
  }
  int Queue(u8 coding = 0x01, u8 file = 1, u8 channel = 0) {
    const XaRaw raw = AudioSector(coding, file, channel);
    return PC_XaQueueSector(raw.data(), -1, -1);
  }
};

TEST_F(XaStreamTest, NothingWithoutAContext) {
  gAlFake.current = nullptr;
  EXPECT_EQ(Queue(), -1);
  EXPECT_EQ(gXaStream.created, 0);
  EXPECT_EQ(PC_XaQueuedBuffers(), 0);
  EXPECT_EQ(PC_XaState(), 0);
  PC_XaStop();  // before creation: only the histories and the flag
  EXPECT_EQ(gAlFake.Count("sourceStop"), 0);
  // A later call with a context creates the source, with the gain set before.
  PC_XaSetGain(64, 64);
  InstallAlFake(true);
  EXPECT_EQ(Queue(), 1);
  ASSERT_EQ(gXaStream.created, 1);
  EXPECT_EQ(gAlFake.sourceGain[gXaStream.source], 64.0f / 127.0f);
  PC_XaSetGain(127, 127);
  EXPECT_EQ(gAlFake.sourceGain[gXaStream.source], 1.0f);
}

TEST_F(XaStreamTest, EachCodingQueuesOneBufferInItsFormat) {
  const struct {
    u8 coding;
    ALenum format;
    ALsizei rate;
    size_t samples;
  } cases[] = {{0x00, AL_FORMAT_MONO16, 37800, 4032},
               {0x05, AL_FORMAT_STEREO16, 18900, 4032},
               {0x11, AL_FORMAT_STEREO16, 37800, 2016},
               {0x14, AL_FORMAT_MONO16, 18900, 2016}};
  for (const auto& c : cases) {
    ASSERT_EQ(Queue(c.coding), 1);
    const AlFake::Data& d = gAlFake.data.back();
    EXPECT_EQ(d.format, c.format) << int(c.coding);
    EXPECT_EQ(d.frequency, c.rate) << int(c.coding);
    EXPECT_EQ(d.samples.size(), c.samples) << int(c.coding);
  }
  EXPECT_EQ(PC_XaQueuedBuffers(), 4);
  EXPECT_EQ(gXaStream.dataQueued, 1);
}

TEST_F(XaStreamTest, FullQueueRefusesWithoutDecoding) {
  for (int i = 0; i < XA_BUFFERS; ++i) ASSERT_EQ(Queue(), 1);
  gXaStream.historyOld[0] = 1234;
  EXPECT_EQ(Queue(), 0);
  EXPECT_EQ(gXaStream.historyOld[0], 1234);
  EXPECT_EQ(gAlFake.Count("bufferData"), XA_BUFFERS);
  // Played buffers come back while the source plays.
  PC_XaEnsurePlaying();
  EXPECT_EQ(PC_XaState(), 1);
  AlFakePlay(5);
  gAlFake.state = AL_PLAYING;
  EXPECT_EQ(PC_XaQueuedBuffers(), XA_BUFFERS - 5);
  EXPECT_EQ(Queue(), 1);
}

TEST_F(XaStreamTest, SourceThatRanDryDoesNotReplayHeardBuffers) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Queue(), 1);
  PC_XaEnsurePlaying();
  PC_XaEndStream();
  AlFakePlay(3);  // all played: the source stops
  ASSERT_EQ(gAlFake.state, AL_STOPPED);
  EXPECT_EQ(PC_XaState(), 0);
  EXPECT_EQ(PC_XaQueuedBuffers(), 0);
  EXPECT_TRUE(gAlFake.queue.empty());
  PC_XaEnsurePlaying();  // the stream ended: nothing restarts it
  EXPECT_EQ(gAlFake.Count("sourcePlay"), 1);
  // A new stream's first sector plays alone.
  ASSERT_EQ(Queue(), 1);
  PC_XaEnsurePlaying();
  EXPECT_EQ(gAlFake.Count("sourcePlay"), 2);
  EXPECT_EQ(gAlFake.queue.size(), 1u);
}

TEST_F(XaStreamTest, StopTakesEveryBufferBackAndClearsHistories) {
  for (int i = 0; i < 6; ++i) ASSERT_EQ(Queue(), 1);
  PC_XaEnsurePlaying();
  gXaStream.historyOld[1] = 5;
  gXaStream.historyOlder[0] = 7;
  PC_XaStop();
  EXPECT_EQ(gAlFake.Count("sourceStop"), 1);
  EXPECT_EQ(gXaStream.freeCount, XA_BUFFERS);
  EXPECT_TRUE(gAlFake.queue.empty());
  EXPECT_EQ(gXaStream.historyOld[1], 0);
  EXPECT_EQ(gXaStream.historyOlder[0], 0);
  EXPECT_EQ(gXaStream.dataQueued, 0);
  gAlFake.state = AL_PAUSED;
  EXPECT_EQ(PC_XaState(), 2);
}

TEST_F(XaStreamTest, RefusedSectorChangesNothing) {
  XaRaw data = AudioSector(0x01, 1, 0, 0x08);
  EXPECT_EQ(PC_XaQueueSector(data.data(), -1, -1), 0);
  XaRaw other = AudioSector(0x01, 2, 0);
  EXPECT_EQ(PC_XaQueueSector(other.data(), 1, 0), 0);
  EXPECT_EQ(gXaStream.created, 0);
  EXPECT_TRUE(gAlFake.calls.empty());
}

}  // namespace KS_EDITION_NS
