// PC_Gte: the geometry-engine interface of the console library (libgte).
//
// The game logic loads matrices and vectors into a register file, starts
// operations and reads results back, exactly as on the console. Fixed point:
// 4096 = 1.0 for matrix elements, directions and sines; angles are 12-bit
// (4096 = one turn). Each edition has its own register file; main thread only.
//
// `long` parameters are the console's 32-bit longs: the values stored through
// them are 32-bit values, sign-extended (OTZ is zero-extended).
#pragma once

#include "base/edition.h"
#include "host/gte/gte_types.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct MATRIX {
  s16 m[3][3];  // row-major, 4096 = 1.0
  s32 t[3];     // translation
};

// One short-vector type for every record that holds one (the game objects'
// anchors included), whatever order the headers come in.
using ::SVECTOR;

struct VECTOR {
  s32 vx, vy, vz;
  s32 pad;  // not read
};

struct CVECTOR {
  u8 r, g, b, cd;
};

// One entry of the screen-coordinate FIFO.
struct GteScreenXY {
  s16 x, y;
};

inline constexpr int GTE_STACK_DEPTH = 16;

// The register file (register names are the console's).
struct GteState {
  MATRIX R;                 // rotation; only the 3 x 3 part is used
  s32 TRX, TRY, TRZ;        // translation
  MATRIX L;                 // light directions (rows)
  s32 RBK, GBK, BBK;        // back colour, 4096 = full
  MATRIX LR;                // light colours
  s32 OFX, OFY;             // screen offset, pixels x 65536
  u16 H;                    // projection distance
  s16 DQA;                  // depth-cue slope
  s32 DQB;                  // depth-cue base
  s16 ZSF4;                 // four-point depth-average factor
  MATRIX stackR[GTE_STACK_DEPTH];
  s32 stackT[GTE_STACK_DEPTH][3];
  s32 stackDepth;           // 0..16
  s32 D1, D2, D3;           // outer-product operand
  SVECTOR V0, V1, V2;       // input vertices
  CVECTOR RGBC;             // input colour and code
  u16 OTZ;                  // ordering depth
  s16 IR0, IR1, IR2, IR3;
  GteScreenXY SXY0, SXY1, SXY2;  // SXY2 is the newest
  u16 SZ0, SZ1, SZ2, SZ3;        // SZ3 is the newest
  CVECTOR RGB0, RGB1, RGB2;      // RGB2 is the newest
  s32 MAC0, MAC1, MAC2, MAC3;
  u32 FLAG;
};

extern GteState gGteState;

// FLAG bits (the only ones ever set).
inline constexpr u32 GTE_FLAG_DIVIDE = 0x80020000u;    // perspective division overflowed
inline constexpr u32 GTE_FLAG_SX_LIMIT = 0x4000u;      // screen x limited to -1024 / 1023
inline constexpr u32 GTE_FLAG_SY_LIMIT = 0x2000u;      // screen y limited to -1024 / 1023

// State, loaders, matrix stack and matrix utilities.
void InitGeom();
void SetGeomOffset(int x, int y);
void SetGeomScreen(int h);
void SetRotMatrix(const MATRIX* m);
void SetTransMatrix(const MATRIX* m);
void SetLightMatrix(const MATRIX* m);
void SetColorMatrix(const MATRIX* m);
void SetBackColor(int r, int g, int b);
void PushMatrix();
void PopMatrix();
MATRIX* TransMatrix(MATRIX* m, const VECTOR* v);
MATRIX* ScaleMatrix(MATRIX* m, const VECTOR* s);
void RotTrans(const SVECTOR* in, VECTOR* out, long* flag);

// Rotation matrices: float path by default, table-exact path with KS_GTE_EXACT.
MATRIX* RotMatrix(const SVECTOR* r, MATRIX* m);
void PC_GteRotMatrixExact(s16 x, s16 y, s16 z, MATRIX* m);
int PC_GteLoadSinCosTable(const char* path);

// Trigonometry and roots (double precision, rounding half away from zero).
int rsin(int a);
int rcos(int a);
int ratan2(int y, int x);
int SquareRoot0(int a);
int SquareRoot12(int a);
int PC_GteSquareRoot(int a);
int VectorNormalS(const VECTOR* in, SVECTOR* out);

// Perspective transforms.
s32 PC_GteRtps(s16 x, s16 y, s16 z);
long RotTransPers(const SVECTOR* v, long* sxy, long* p, long* flag);
long RotTransPers4(const SVECTOR* v0, const SVECTOR* v1, const SVECTOR* v2, const SVECTOR* v3,
                   long* sxy0, long* sxy1, long* sxy2, long* sxy3, long* p, long* flag);
// As RotTransPers4, then one KS_GTE_LOG line; sxy0 and sxy2 must not be null.
long PC_GteRotTransPers4Logged(const SVECTOR* v0, const SVECTOR* v1, const SVECTOR* v2,
                               const SVECTOR* v3, long* sxy0, long* sxy1, long* sxy2, long* sxy3,
                               long* p, long* flag);

// Register operations (the console's inline-macro names).
void gte_ldv0(const SVECTOR* v);
void gte_ldv3(const SVECTOR* v0, const SVECTOR* v1, const SVECTOR* v2);
void gte_ldrgb(const CVECTOR* c);
void gte_ldopv1(const VECTOR* v);
void gte_ldopv2(const VECTOR* v);
void gte_rtps();
void gte_rtpt();
void gte_nclip();
void gte_avsz4();
void gte_op0();
void gte_nccs();
void gte_stsxy(long* sxy);
void gte_stsxy3(long* sxy0, long* sxy1, long* sxy2);
void gte_stotz(long* otz);
void gte_stopz(long* opz);
void gte_stlvnl(VECTOR* v);
void gte_strgb(CVECTOR* c);

}  // namespace KS_EDITION_NS
