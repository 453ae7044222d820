// The bounds of the console's size and font, applied wherever they are set.
#pragma once

constexpr int MinScreenColumns = 80;
constexpr int MinScreenRows = 25;
constexpr int MinFontSize = 6;
constexpr int MaxFontSize = 72;

// The largest window the X protocol can describe.
constexpr int MaxWindowPixels = 32767;
