// The words drawn objects repeat in their own views (ParticlePiece,
// RockPiece, ProjectilePiece, StreakPiece, SprayEffect, InwardSparkle,
// MapEffect, RingSprite and others): the record's head, and the drawing
// fields from `hidden` to the end of the drawers' area, as SpriteDrawFields
// (game_object.h) names them. A view puts its own twelve bytes between the
// two (at and around `right` and `bottom`, which it must name) and its own
// words after them; KS_CHECK_DRAWN_VIEW checks the result. A view that keeps
// words of its own in the four bytes after `colourSet` spells the drawing
// fields as KS_DRAWING_LOOK, its words, then KS_DRAWING_QUAD; one that names
// the byte before `spriteId` for itself spells the first bytes, then
// KS_DRAWING_PICTURE.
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

// `spriteId` to `colourSet`: which picture and how it is drawn.
#define KS_DRAWING_PICTURE \
  s16 spriteId;         \
  u16 facing;           \
  s16 palette;          \
  u8 animTimer;         \
  s8 animPos;           \
  u8 animDone;          \
  u8 blend;             \
  s16 depthBias;        \
  u16 shape;            \
  s16 colourSet

// `hidden` to `colourSet`: whether it is drawn, and the picture.
#define KS_DRAWING_LOOK \
  u8 hidden;            \
  u8 mirror;            \
  u8 animStarted;       \
  u8 handlerC;          \
  KS_DRAWING_PICTURE

// `animData` to the drawers' last byte: the sequence played, the corners and
// the offsets.
#define KS_DRAWING_QUAD   \
  const void* animData;   \
  s16 corners[12];        \
  u8 linkBytes[4];        \
  s16 sideOffset;         \
  s16 heightOffset;       \
  u8 alongFacing;         \
  u8 handlerL[7]

#define KS_PIECE_DRAWING \
  KS_DRAWING_LOOK;       \
  u8 handlerE[4];        \
  KS_DRAWING_QUAD
