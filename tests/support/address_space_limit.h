#pragma once
// Whether a test may run kes2 under an address-space limit (prlimit --as): AddressSanitizer
// reserves terabytes of shadow address space at start, so a kes2 built with it cannot
// start under such a limit at all.

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool AddressSpaceLimitsWork = false;
#else
inline constexpr bool AddressSpaceLimitsWork = true;
#endif
