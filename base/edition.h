// Edition selection for per-edition sources.
//
// Every game-logic and console-library source is compiled twice: once with
// KS_EDITION_US (namespace `us`, the USA/Asia edition) and once with
// KS_EDITION_JP (namespace `jp`, the Japanese edition). Each copy owns its own
// globals; code of one edition never names the other namespace.
//
// Write edition code as:
//     namespace KS_EDITION_NS { ... }
// and branch on kEdition / kJapanese where the two editions differ.
#pragma once

#include "base/edition_kind.h"

#if defined(KS_EDITION_US) && defined(KS_EDITION_JP)
#error "define exactly one of KS_EDITION_US and KS_EDITION_JP"
#elif defined(KS_EDITION_US)
#define KS_EDITION_NS us
#define KS_EDITION_TAG us
#elif defined(KS_EDITION_JP)
#define KS_EDITION_NS jp
#define KS_EDITION_TAG jp
#else
#error "edition source compiled without an edition: register it with ks_edition_sources()"
#endif

#define KS_CAT_(a, b) a##b
#define KS_CAT(a, b) KS_CAT_(a, b)
#define KS_STR_(a) #a
#define KS_STR(a) KS_STR_(a)

// Edition-suffixed name, for test suites and other names that must differ
// between the two copies when they meet in one process.
#define KS_EDITION_NAME(base) KS_CAT(base, KS_CAT(_, KS_EDITION_TAG))

namespace KS_EDITION_NS {
#if defined(KS_EDITION_US)
inline constexpr ks::Edition kEdition = ks::Edition::UsaAsia;
#else
inline constexpr ks::Edition kEdition = ks::Edition::Japan;
#endif
inline constexpr bool kJapanese = kEdition == ks::Edition::Japan;
}  // namespace KS_EDITION_NS
