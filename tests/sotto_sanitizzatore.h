// Whether the tests run in the build with the address sanitizer, whose shadow
// memory, quarantine of freed blocks and stacks kept aside change what a
// process holds and how much address space it asks for.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool sotto_sanitizzatore = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool sotto_sanitizzatore = true;
#else
inline constexpr bool sotto_sanitizzatore = false;
#endif
#else
inline constexpr bool sotto_sanitizzatore = false;
#endif
