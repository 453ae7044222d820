// The smallest screen the program lays itself out on, and the font sizes
// it draws in; the console keeps every size it is given within them, and
// the configuration clamps its settings to them.
#pragma once

constexpr int MinScreenColumns = 80;
constexpr int MinScreenRows = 25;
constexpr int MinFontSize = 6;
constexpr int MaxFontSize = 72;
