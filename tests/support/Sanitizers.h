#pragma once

// Which sanitizer a file is compiled under: GCC says so with a macro, Clang with __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define CORVID_ADDRESS_SANITIZER 1
#endif
#if defined(__SANITIZE_THREAD__)
#define CORVID_THREAD_SANITIZER 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVID_ADDRESS_SANITIZER 1
#endif
#if __has_feature(thread_sanitizer)
#define CORVID_THREAD_SANITIZER 1
#endif
#endif
