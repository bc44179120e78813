#include "tools/discbuilder/disc_builder.h"
