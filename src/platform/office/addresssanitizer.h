#pragma once

// SNEDARA_ADDRESS_SANITIZER is defined in a build with the address sanitizer, whose vast
// shadow memory cannot live under a limit of a process's address space or data.
#if defined(__SANITIZE_ADDRESS__)
#define SNEDARA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SNEDARA_ADDRESS_SANITIZER 1
#endif
#endif
