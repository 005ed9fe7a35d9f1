#pragma once
// Coins that fly from where money was won to the wallet in the top bar. `Fly` launches a volley
// of COINS_PER_VOLLEY coins (images the scene builder lays out, inactive at rest) one after
// another from a point on the screen; each arcs up and over to the wallet's middle, shrinking a
// little, and hides on arrival. A volley's first arrival plays the coin sound. Volleys fly side
// by side while coins are free; with every coin in the air the oldest volley starts over. The
// coins are drawn on the element this component sits on, which spans the screen.
//
// Flying coins show what is about to be credited; the credit itself stays with whoever plays
// the banner (CollectRentAnimController's callbacks), timed to land as the coins do.

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

class MoneyFlight : public engine::Component {
public:
    static constexpr std::size_t COINS_PER_VOLLEY = 5;
    // Seconds from launch to arrival for one coin, and between two coins' launches.
    static constexpr double FLIGHT_SECONDS = 0.45;
    static constexpr double STAGGER = 0.05;
    // Seconds from a volley's launch until its last coin lands.
    static constexpr double VOLLEY_SECONDS =
        FLIGHT_SECONDS + STAGGER * static_cast<double>(COINS_PER_VOLLEY - 1);

    // COINS_PER_VOLLEY coins for each volley that can fly at once.
    std::vector<engine::Handle<engine::ui::Image>> coins;
    engine::Handle<engine::ui::RectTransform> wallet;

    // Launches a volley from `fromScreen` (logical screen pixels) to the wallet. Returns false
    // (and launches nothing) without a wallet or coins.
    bool Fly(engine::Vec2 fromScreen);
    // Volleys in the air.
    std::size_t flying() const;

protected:
    void Update() override;

private:
    struct Volley {
        engine::Vec2 from;
        engine::Vec2 to;
        double elapsed = 0;
        bool flying = false;
        bool landed = false;
    };

    void Place(std::size_t volley);

    std::vector<Volley> volleys_;
};
