#pragma once
// The window's design size, which kes2 render takes as its default picture size: the
// client area's width and the top of the bottom panel, below the scene area.

inline constexpr int DesignClientWidth = 604;
inline constexpr int DesignPanTop = 195;
