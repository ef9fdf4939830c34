#pragma once
// The sizes a picture or a movie may take, and the picture of the window's design size that
// kes2 render and Scene.render draw unless told otherwise.

#include "view/design_size.h"

inline constexpr int MaxPictureSide = 16384;  // a still picture's width or height
inline constexpr int MaxMovieSide = 8192;     // a movie frame's: the encoders' own limit
inline constexpr int MaxFramesPerSecond = 240;
inline constexpr int DefaultFramesPerSecond = 25;
inline constexpr int DefaultPictureWidth = DesignClientWidth;  // 604
inline constexpr int DefaultPictureHeight = DesignPanTop;      // 195
