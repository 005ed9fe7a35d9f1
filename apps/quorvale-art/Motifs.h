#pragma once
// The partners' motifs: one small flat drawing per kind of place (a noodle bowl, a loaf, a
// lighthouse, a ferry...), drawn into a 100-unit box centred on a point at any scale, in the
// colours of a theme. The pictures of the art tool are composed from them.

#include <string>

#include "engine/render/Painter.h"

namespace art_tool {

struct Theme {
    engine::Color main;    // the brand's colour
    engine::Color accent;  // a second colour for details
    engine::Color light;   // backgrounds
    engine::Color dark;    // outlines and shadows
};

enum class Motif {
    NOODLES,
    BREAD,
    CUP,
    SKEWERS,
    LIGHTHOUSE,
    LUNCHBOX,
    FLOWER,
    STALL,
    MUSEUM,
    DUMPLINGS,
    TREE,
    OBSERVATORY,
    NOTES,
    RADIO,
    BRUSH,
    MIC,
    SHOE,
    CURRY,
    JACKET,
    KETTLE,
    BOOKS,
    BICYCLE,
    PARCEL,
    CROSS,
    VASE,
    HEART,
    MASKS,
    FERRY,
    CABLECAR,
    CHANCE,
    GO,
    JAIL,
    BENCH,
    TOWER,
    GIFT,
    STAR,
    CAMERA,
};

// Draws `motif` in the box of 100 units centred on `centre`, `scale` pixels a unit.
void DrawMotif(engine::Painter& p, Motif motif, engine::Vec2 centre, float scale,
               const Theme& theme);

}  // namespace art_tool
