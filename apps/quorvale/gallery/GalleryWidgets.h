#pragma once
// Building blocks of the gallery's screens: labels, buttons, toggles, sliders, input fields
// and cards in one consistent settings-screen look (dark cards, rounded controls, one accent
// colour). Each makes a child of `parent` named `name` and returns its main component.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace gallery {

namespace colors {
inline constexpr engine::Color BACKGROUND = engine::Color::Hex(0x161c2a);
inline constexpr engine::Color BAR = engine::Color::Hex(0x10141f);
inline constexpr engine::Color CARD = engine::Color::Hex(0x232c42);
inline constexpr engine::Color FIELD = engine::Color::Hex(0x151b29);
inline constexpr engine::Color ACCENT = engine::Color::Hex(0x3f8cff);
inline constexpr engine::Color ACCENT_DARK = engine::Color::Hex(0x2b5fae);
inline constexpr engine::Color SECONDARY = engine::Color::Hex(0x3a4560);
inline constexpr engine::Color TEXT = engine::Color::Hex(0xf1f4fa);
inline constexpr engine::Color MUTED = engine::Color::Hex(0x9aa7c2);
inline constexpr engine::Color GOLD = engine::Color::Hex(0xffc94a);
}  // namespace colors

// A child with a RectTransform.
using engine::ui::MakeElement;
engine::ui::Text& MakeLabel(engine::GameObject& parent, std::string name, std::string text,
                            float size = 22, engine::Color color = colors::TEXT,
                            engine::FontStyle style = engine::FontStyle::Regular);
// A card: a rounded panel with a title that stacks its rows; returns the card's object.
engine::GameObject& MakeCard(engine::GameObject& parent, std::string name, std::string title);
// A horizontal row of fixed height.
engine::GameObject& MakeRow(engine::GameObject& parent, std::string name, float height,
                            float spacing = 12);
engine::ui::Button& MakeButton(engine::GameObject& parent, std::string name, std::string label,
                               engine::Color color = colors::ACCENT, float height = 56);
// A check box with a label to its right.
engine::ui::Toggle& MakeToggle(engine::GameObject& parent, std::string name, std::string label,
                               bool on);
engine::ui::Slider& MakeSlider(engine::GameObject& parent, std::string name, float value);
engine::ui::InputField& MakeInputField(engine::GameObject& parent, std::string name,
                                       std::string placeholder);
// Fixed width inside a layout row.
using engine::ui::SetFlexibleWidth;
using engine::ui::SetPreferredWidth;

}  // namespace gallery
