#pragma once
// The math a run was made with, as the archive's header names it. Passes replayed with
// other math (exp and ln rounded otherwise) may differ from the recorded run in their last
// bits, so a reader compares the archive's field with its own and says so.

// The one place this program's math is named: exp and ln correctly rounded, the same bits
// on every processor (the words of kes2 --version).
inline constexpr const char* ArchiveMathField = "exp/ln: correctly rounded";
