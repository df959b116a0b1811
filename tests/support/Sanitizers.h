#pragma once

// Whether this program is built with AddressSanitizer (the sanitizer build): it then owns the heap,
// reserves a vast address space and runs code several times slower.
#if defined(__SANITIZE_ADDRESS__)
#define OSTREL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTREL_UNDER_ASAN 1
#endif
#endif
#ifndef OSTREL_UNDER_ASAN
#define OSTREL_UNDER_ASAN 0
#endif

namespace ostrel::test
{
inline constexpr bool underAddressSanitizer = OSTREL_UNDER_ASAN == 1;
} // namespace ostrel::test
