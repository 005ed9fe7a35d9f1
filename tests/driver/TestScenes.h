#pragma once
// What the test program's extra scene "Empty2" draws and answers, shared by the program and
// the driver test that checks it.

namespace driver_tests::empty2 {

inline constexpr const char* SCENE = "Empty2";
inline constexpr const char* STATE = "EMPTY2";
inline constexpr const char* SCREEN = "Empty2 Screen";
// A scene object pressed through the scene's world view, at its position in frame pixels.
inline constexpr const char* MARKER = "Marker";
inline constexpr float MARKER_X = 120;
inline constexpr float MARKER_Y = 700;
// The world: a background filling the frame and a panel on it (0xRRGGBB).
inline constexpr unsigned BACKGROUND = 0x203040;
inline constexpr unsigned PANEL = 0xE0A020;
inline constexpr float PANEL_X = 100;
inline constexpr float PANEL_Y = 200;
inline constexpr float PANEL_W = 300;
inline constexpr float PANEL_H = 150;

}  // namespace driver_tests::empty2
