// The words every drawn piece of the particle family repeats in its view
// (ParticlePiece, RockPiece, ProjectilePiece, StreakPiece, SprayEffect):
// the record's head, and the drawing fields from `hidden` to the end of the
// drawers' area. A view puts its own twelve bytes between the two (at and
// around `right` and `bottom`, which it must name) and its own words after
// them; KS_CHECK_DRAWN_VIEW checks the result.
#pragma once

#include "base/types.h"
#include "host/gte/gte_types.h"

#define KS_PIECE_HEAD \
  SVECTOR gtePos;     \
  u16 kind;           \
  u16 tick;           \
  u16 step;           \
  u16 step2;          \
  u16 animState;      \
  s16 x, y, z

#define KS_PIECE_DRAWING      \
  u8 hidden;                  \
  u8 mirror;                  \
  u8 animStarted;             \
  u8 handlerC;                \
  s16 spriteId;               \
  u16 facing;                 \
  s16 palette;                \
  u8 animTimer;               \
  s8 animPos;                 \
  u8 animDone;                \
  u8 blend;                   \
  s16 depthBias;              \
  u16 shape;                  \
  s16 colourSet;              \
  u8 handlerE[4];             \
  const void* animData;       \
  s16 corners[12];            \
  u8 linkBytes[4];            \
  s16 sideOffset;             \
  s16 heightOffset;           \
  u8 alongFacing;             \
  u8 handlerL[7]
