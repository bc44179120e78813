#include "logic/render/picture.h"

#include <algorithm>

#include "host/gpu/libgpu.h"
#include "logic/core/disc_loader.h"
#include "logic/core/draw_tags.h"
#include "logic/core/display_buffers.h"
#include "logic/core/initial_data.h"
#include "logic/core/service_trace.h"

namespace KS_EDITION_NS {

u32 gDecoderBusy;

namespace {

constexpr int kPictureEntry = 2;  // ordering-table entry: behind the screens' boxes
constexpr int kRightPageX = PICTURE_X + 128;
constexpr int kLeftColumns = 256;

// Bytes of the file just loaded into gLoadBuffer; 0 when the row does not
// load there, so nothing stale is taken for a picture.
std::size_t LoadedBytes(int file) {
  if (file < 0 || file >= DISC_FILE_COUNT) return 0;
  const DiscFileRow& row = DiscFileTable[file];
  if (row.buffer != gLoadBuffer || row.sectorCount <= 0) return 0;
  return std::min(static_cast<std::size_t>(row.sectorCount) * DISC_SECTOR_SIZE, kLoadBufferSize);
}

// 16-bit words of a TIM block that lie inside both the block and the file.
std::size_t WordsHeld(const RECT* rect, const u32* words, std::size_t fileBytes) {
  if (!rect || !words) return 0;
  const std::size_t at = static_cast<std::size_t>(reinterpret_cast<const u8*>(words) - gLoadBuffer);
  if (at >= fileBytes) return 0;
  const std::size_t inBlock = static_cast<std::size_t>(rect->w) * static_cast<std::size_t>(rect->h);
  return std::min(inBlock, (fileBytes - at) / 2);
}

void Upload(int x, int y, int w, int h, u32* pixels) {
  const RECT r{static_cast<s16>(x), static_cast<s16>(y), static_cast<s16>(w), static_cast<s16>(h)};
  LoadImage(&r, pixels);
}

void BuildPrims(PicturePrims& p) {
  SetDrawMode(&p.leftPage, 0, 0, GetTPage(1, 0, PICTURE_X, PICTURE_Y), nullptr);
  SetDrawMode(&p.rightPage, 0, 0, GetTPage(1, 0, kRightPageX, PICTURE_Y), nullptr);
  const u16 clut = GetClut(PICTURE_CLUT_X, PICTURE_CLUT_Y);
  SPRT* sprites[2] = {&p.left, &p.right};
  for (int i = 0; i < 2; ++i) {
    SPRT& s = *sprites[i];
    SetSprt(&s);
    s.r0 = s.g0 = s.b0 = 128;
    s.x0 = static_cast<s16>(i * kLeftColumns);
    s.y0 = 0;
    s.u0 = s.v0 = 0;
    s.clut = clut;
    s.w = static_cast<s16>(i == 0 ? kLeftColumns : 2 * PICTURE_WORDS - kLeftColumns);
    s.h = PICTURE_ROWS;
    PC_TagPrim(&s, DrawTag(DRAW_TAG_PICTURE, static_cast<u32>(i)));
  }
}

}  // namespace

void LoadImageFile(int file) {
  TraceService("LoadImageFile", {file});
  LoadDiscFile(file, 0);
  OpenTIM(reinterpret_cast<u32*>(gLoadBuffer));
  TIM_IMAGE tim;
  if (!ReadTIM(&tim)) return;
  // The picture's rows follow one another in the file whatever its own
  // rectangle says; a short file uploads the rows it holds and the start of
  // the next, never reading past its data.
  const std::size_t fileBytes = LoadedBytes(file);
  const std::size_t words =
      std::min(WordsHeld(tim.prect, tim.paddr, fileBytes), static_cast<std::size_t>(PICTURE_WORDS * PICTURE_ROWS));
  const int rows = static_cast<int>(words / PICTURE_WORDS);
  const int rest = static_cast<int>(words % PICTURE_WORDS);
  if (rows > 0) Upload(PICTURE_X, PICTURE_Y, PICTURE_WORDS, rows, tim.paddr);
  if (rest > 0) Upload(PICTURE_X, PICTURE_Y + rows, rest, 1, tim.paddr + rows * PICTURE_WORDS / 2);
  const std::size_t entries =
      std::min(WordsHeld(tim.crect, tim.caddr, fileBytes), static_cast<std::size_t>(PICTURE_CLUT_ENTRIES));
  if (entries > 0) Upload(PICTURE_CLUT_X, PICTURE_CLUT_Y, static_cast<int>(entries), 1, tim.caddr);
}

std::size_t TimBytesHeld(int file, const RECT* rect, const u32* data) {
  return WordsHeld(rect, data, LoadedBytes(file)) * 2;
}

void RunBackgroundPicture(GameObject* o) {
  BackgroundPicture* p = ObjectView<BackgroundPicture>(o);
  if (p->step == 0) {
    // The picture already showing, or the one spawned before this one in
    // the same frame (a lower slot runs first), keeps the screen.
    for (GameObject& other : ObjectPool) {
      if (&other == o || other.kind != KIND_BACKGROUND_PICTURE) continue;
      if (other.step != 0 || &other < o) {
        o->kind = 0;
        return;
      }
    }
    BuildPrims(p->prims[0]);
    BuildPrims(p->prims[1]);
    p->step = 1;
  }
  p->bufferIdx ^= 1;
  PicturePrims& prims = p->prims[p->bufferIdx & 1];
  OtToken* entry = &gPrimBuffer->ot[kPictureEntry];
  // Added at the head in reverse, so the drawing meets each page before its sprite.
  AddPrim(entry, &prims.right);
  AddPrim(entry, &prims.rightPage);
  AddPrim(entry, &prims.left);
  AddPrim(entry, &prims.leftPage);
}

}  // namespace KS_EDITION_NS
