// The USA/Asia edition's text window under any message: fuzz/text_window_input.h.
#define KS_EDITION_US 1
#include "fuzz/text_window_input.h"
