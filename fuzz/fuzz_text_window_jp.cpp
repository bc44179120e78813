// The Japanese edition's text window (bare-letter codes, two-byte text)
// under any message: fuzz/text_window_input.h. Fuzzers are built for the
// USA/Asia copy; this one drives the Japanese copy instead.
#undef KS_EDITION_US
#define KS_EDITION_JP 1
#include "fuzz/text_window_input.h"
