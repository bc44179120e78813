// Shared by the GPU tests.
#pragma once

#include <gtest/gtest.h>

#include "editions/edition.h"

// INSTANTIATE_TEST_SUITE_P pastes its suite argument without expanding it;
// this expands KS_EDITION_NAME(...) first.
#define KS_INSTANTIATE_TEST_SUITE_P(prefix, suite, ...) INSTANTIATE_TEST_SUITE_P(prefix, suite, __VA_ARGS__)
