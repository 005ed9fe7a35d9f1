#pragma once
// Building blocks of the board scene's screens, in one look (dark panels, rounded controls,
// a gold accent for money): labels, buttons, cards, rows and full-page views. Each makes a
// child of `parent` named `name` and returns its main component; the objects belong to the
// parent.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/views/View.h"

namespace engine::ui {
class ToggleGroup;
}

namespace scenes {

namespace colors {
inline constexpr engine::Color BOARD = engine::Color::Hex(0x1d3b2f);
inline constexpr engine::Color PAGE = engine::Color::Hex(0x161c2a);
inline constexpr engine::Color BAR = engine::Color::Hex(0x10141f);
inline constexpr engine::Color CARD = engine::Color::Hex(0x232c42);
inline constexpr engine::Color ACCENT = engine::Color::Hex(0x3f8cff);
inline constexpr engine::Color SECONDARY = engine::Color::Hex(0x3a4560);
inline constexpr engine::Color DANGER = engine::Color::Hex(0xc8463c);
inline constexpr engine::Color GOOD = engine::Color::Hex(0x2f9e5b);
inline constexpr engine::Color TEXT = engine::Color::Hex(0xf1f4fa);
inline constexpr engine::Color MUTED = engine::Color::Hex(0x9aa7c2);
inline constexpr engine::Color GOLD = engine::Color::Hex(0xffc94a);
}  // namespace colors

inline constexpr float TOP_BAR_HEIGHT = 88;
inline constexpr float BOTTOM_BAR_HEIGHT = 92;
// A reward's card (the rewards list, a zone's reward): room for a name of two lines.
inline constexpr float REWARD_CARD_HEIGHT = 128;

// A child with a RectTransform.
using engine::ui::MakeElement;
// A label that can show the currency sprite ("<sprite index=0>").
engine::ui::Text& MakeLabel(engine::GameObject& parent, std::string name, std::string text,
                            float size = 22, engine::Color color = colors::TEXT,
                            engine::FontStyle style = engine::FontStyle::Regular);
engine::ui::Button& MakeButton(engine::GameObject& parent, std::string name, std::string label,
                               engine::Color color = colors::ACCENT, float height = 56);
// A check box with a label to its right; the whole row takes the tap.
engine::ui::Toggle& MakeToggle(engine::GameObject& parent, std::string name, std::string label,
                               bool on);
// A tab or chip of a row of exclusive choices (tabs, filters): a card whose accent highlight
// shows while it is on, its label centred on one line (cut with an ellipsis); turning it on
// clicks. The toggle joins `group`.
engine::ui::Toggle& MakeChoiceTab(engine::GameObject& row, const std::string& name,
                                  const std::string& label, engine::ui::ToggleGroup& group,
                                  float fontSize);
// A one-line text entry with a placeholder; `password` shows bullets until switched.
engine::ui::InputField& MakeTextInput(engine::GameObject& parent, std::string name,
                                      std::string placeholder, bool password = false);
// A picture from a sprite atlas, aspect kept, not taking touches.
engine::ui::Image& MakePicture(engine::GameObject& parent, std::string name,
                               engine::SpriteRef sprite, engine::Color color = colors::TEXT);
// A picture in a frame of the given height that the page's layout places: the picture keeps
// its proportions inside it through an aspect-ratio fitter (FitInParent), which a
// PartnerContentLayoutController sets from the picture's size.
engine::ui::Image& MakeFittedPicture(engine::GameObject& parent, std::string name,
                                     engine::SpriteRef sprite, float height);
// A rounded panel that stacks its children.
engine::GameObject& MakeCard(engine::GameObject& parent, std::string name);
// A horizontal row of fixed height.
engine::GameObject& MakeRow(engine::GameObject& parent, std::string name, float height,
                            float spacing = 12);
// Strips that fade `area`'s bottom edge into `color`, drawn over what the area holds and
// passing taps through, so a list reads as going on below. `inset` keeps them off the sides
// (inside rounded corners); `height` is the fade's whole height.
void AddBottomFade(engine::GameObject& area, engine::Color color, float height, float inset = 0);
// A page over the whole screen: a background and a vertical stack of rows below `topInset`.
// The view starts hidden.
engine::views::View& MakePage(engine::GameObject& parent, std::string objectName,
                              std::string category, std::string viewName, float topInset,
                              engine::views::Transition transition);
using engine::ui::SetFlexibleWidth;
using engine::ui::SetPreferredHeight;
using engine::ui::SetPreferredWidth;

}  // namespace scenes
