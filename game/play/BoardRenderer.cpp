#include "game/play/BoardRenderer.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/render/PerspectiveCamera.h"
#include "engine/ui/RectTransform.h"
#include "engine/views/PopupManager.h"
#include "game/board/CategoryTile.h"
#include "game/board/GameBoards.h"
#include "game/board/QuorvaleBoard.h"
#include "game/core/GameManager.h"
#include "game/play/BoardNames.h"
#include "game/play/BoardPictureCache.h"
#include "game/play/BoardTheme.h"
#include "game/play/DiceController.h"
#include "game/play/DiceView.h"
#include "game/play/MovingCamera.h"
#include "game/play/PlayerController.h"
#include "game/play/PlayerToken.h"
#include "game/play/TileNameFit.h"
#include "game/play/TokenPicture.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;

engine::Handle<BoardRenderer> BoardRenderer::instance;

namespace {

constexpr float GAP = 0.05f;
constexpr float BAR_DEPTH = 0.24f;
constexpr float OWNED_EDGE = 0.07f;
// The board's base reaches this far beyond the ring of tiles.
constexpr float RIM = 0.2f;
// Tile names: a preferred size that grows with the zoom, shrunk to fit the tile when needed.
constexpr float NAME_SIZE_PER_UNIT = 0.12f;
constexpr float SMALLEST_NAME = 6.0f;
constexpr float LARGEST_NAME = 18.0f;
constexpr float NAME_PADDING = 2.0f;
// Below this size a name on the far side of the board moves onto a plate above the tile.
constexpr float LEGIBLE_NAME = 9.0f;
constexpr float PLATE_NAME = 10.0f;
constexpr float SMALLEST_PLATE_NAME = 8.5f;
// Lines a plate above or below a tile of a row may hold.
constexpr int ROW_PLATE_LINES = 4;
// How far a plate beside a tile of the left or the right column may reach off the board.
constexpr float COLUMN_PLATE_WIDTH = 84.0f;

const Color OWNED = Color::Hex(0xffc94a);
const Color HOUSE = Color::Hex(0x2f9e5b);
const Color HOTEL = Color::Hex(0xc8463c);

Color CategoryColour(std::string category) {
    std::transform(category.begin(), category.end(), category.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (category == "SPACES") {
        return Color::Hex(0x3f8cff);
    }
    if (category == "FACES") {
        return Color::Hex(0xe0569b);
    }
    if (category == "FOOD") {
        return Color::Hex(0xf08c2e);
    }
    if (category == "GOODS") {
        return Color::Hex(0x38a169);
    }
    return Color::Hex(0x8a7fd6);
}

}  // namespace

engine::SpriteRef BoardRenderer::TilePicture(const TileData& tile) {
    if (tile.type == "go") {
        return {"icons", "go"};
    }
    if (tile.type == "chance") {
        return {"icons", "chance"};
    }
    if (tile.type == "transport") {
        return {"icons", "transport"};
    }
    if (tile.type == "corner") {
        // Jail, the corner that sends the token there, and a corner where nothing happens.
        if (tile.code == "J2") {
            return {"icons", "jail"};
        }
        if (tile.code == "J1") {
            return {"icons", "go_to_jail"};
        }
        return {"icons", "corner"};
    }
    std::string category = tile.category;
    std::transform(category.begin(), category.end(), category.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (category.empty()) {
        return {};
    }
    return {"icons", "category_" + category};
}

namespace {

int SideLength(int tileCount) {
    return tileCount / 4 + 1;
}

// The tile's frame on the ground, as the board lays its tiles out: its centre, the direction
// towards the board's middle, the direction along its side, and its half extents (a side tile
// is narrower along the side than a corner).
struct TileFrame {
    Vec3 centre;
    Vec3 inward;
    Vec3 along;
    float halfAlong = 0.5f;
    float halfDepth = 0.5f;
    int side = 0;
    bool cornerSpot = false;
};

TileFrame FrameOf(int index, int tileCount) {
    const int n = SideLength(tileCount);
    const int per = std::max(1, n - 1);
    const int side = (index / per) % 4;
    const int j = index % per;
    TileFrame f;
    f.centre = QuorvaleBoard::TileLocalPosition(side, j, n);
    f.centre.y = 0;
    f.halfDepth = QuorvaleBoard::TILE_HEIGHT / 2;
    f.halfAlong = j == 0 ? QuorvaleBoard::TILE_HEIGHT / 2 : QuorvaleBoard::TILE_WIDTH / 2;
    f.side = side;
    f.cornerSpot = j == 0;
    switch (side) {
        case 0:
            f.inward = {0, 0, 1};
            f.along = {1, 0, 0};
            break;
        case 1:
            f.inward = {1, 0, 0};
            f.along = {0, 0, 1};
            break;
        case 2:
            f.inward = {0, 0, -1};
            f.along = {1, 0, 0};
            break;
        default:
            f.inward = {-1, 0, 0};
            f.along = {0, 0, 1};
            break;
    }
    return f;
}

Vec3 At(const TileFrame& f, float alongOffset, float inwardOffset) {
    return {f.centre.x + f.along.x * alongOffset + f.inward.x * inwardOffset, 0.0f,
            f.centre.z + f.along.z * alongOffset + f.inward.z * inwardOffset};
}

// A rectangle of the tile: `a0..a1` along its side, `i0..i1` towards the middle (tile
// units, centred on 0).
std::array<Vec3, 4> Patch(const TileFrame& f, float a0, float a1, float i0, float i1,
                          float lift = 0) {
    std::array<Vec3, 4> corners = {At(f, a0, i0), At(f, a1, i0), At(f, a1, i1), At(f, a0, i1)};
    for (Vec3& c : corners) {
        c.y = lift;
    }
    return corners;
}

// A square of the ground centred on `centre`, its picture upright on screen whatever side of
// the board it lies on: the camera always looks along +z, so the picture's top is towards +z.
std::array<Vec3, 4> UprightSquare(Vec3 centre, float half) {
    return {Vec3{centre.x - half, 0, centre.z + half}, Vec3{centre.x + half, 0, centre.z + half},
            Vec3{centre.x + half, 0, centre.z - half}, Vec3{centre.x - half, 0, centre.z - half}};
}

// Where a tile shows its picture and its name. A side tile's name takes the outer side up to
// the picture: a tile with a colour bar carries its picture on the bar, one without has it at
// the inner end, so the name gets most of the tile whichever way the tile lies on screen. A
// corner is square: its picture sits above its name on screen whichever side it begins.
struct TileFace {
    Vec3 picture;
    float pictureHalf = 0;
    std::array<Vec3, 4> name;
};

TileFace FaceOf(const TileFrame& f, bool colouredBar) {
    const float ha = f.halfAlong - GAP;
    const float hd = f.halfDepth - GAP;
    TileFace face;
    if (f.cornerSpot) {
        face.pictureHalf = 0.27f;
        face.picture = {f.centre.x, 0, f.centre.z + 0.12f};
        const float nameTop = face.picture.z - face.pictureHalf - 0.02f;
        face.name = {Vec3{f.centre.x - hd, 0, nameTop}, Vec3{f.centre.x + hd, 0, nameTop},
                     Vec3{f.centre.x + hd, 0, f.centre.z - hd},
                     Vec3{f.centre.x - hd, 0, f.centre.z - hd}};
        return face;
    }
    float inward = 0;
    float nameEnd = 0;
    if (colouredBar) {
        face.pictureHalf = 0.1f;
        inward = hd - BAR_DEPTH / 2;
        nameEnd = hd - BAR_DEPTH - 0.02f;
    } else {
        face.pictureHalf = std::min(ha, 0.2f);
        inward = hd - 0.03f - face.pictureHalf;
        nameEnd = inward - face.pictureHalf - 0.02f;
    }
    face.picture = At(f, 0, inward);
    face.name = Patch(f, -ha, ha, -hd + OWNED_EDGE + 0.01f, nameEnd);
    return face;
}

void Quad(engine::DrawList& list, const engine::PerspectiveCamera& camera,
          const std::array<Vec3, 4>& corners, Color color, engine::SpriteRef sprite = {},
          int subdivisions = 2) {
    engine::DrawMesh mesh;
    mesh.sprite = std::move(sprite);
    engine::AddWorldQuad(mesh, camera, corners, {0, 0, 1, 1}, color, subdivisions);
    if (!mesh.vertices.empty()) {
        list.Add(std::move(mesh));
    }
}

// Screen pixels that one world unit spans at a point.
float PixelsPerUnit(const engine::PerspectiveCamera& camera, Vec3 at) {
    const auto p = camera.Project(at);
    return p ? camera.FocalLength() / std::max(p->depth, 0.01f) : 0.0f;
}

// The largest screen rectangle inside the projection of a ground rectangle. The board camera
// never rolls, so the projection's top and bottom edges stay level and the rectangle spans
// from the inner of the two left corners to the inner of the two right ones.
std::optional<engine::Rect> InnerScreenBox(const engine::PerspectiveCamera& camera,
                                           const std::array<Vec3, 4>& corners) {
    std::array<Vec2, 4> p;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto projected = camera.Project(corners[i]);
        if (!projected) {
            return std::nullopt;
        }
        p[i] = projected->screen;
    }
    std::array<float, 4> xs{p[0].x, p[1].x, p[2].x, p[3].x};
    std::array<float, 4> ys{p[0].y, p[1].y, p[2].y, p[3].y};
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    const engine::Rect box{xs[1], ys[1], xs[2] - xs[1], ys[2] - ys[1]};
    if (box.w <= 0 || box.h <= 0) {
        return std::nullopt;
    }
    return box;
}

void CentredText(engine::DrawList& list, const engine::FontMetrics& fonts, Vec2 centre,
                 const std::vector<std::string>& lines, float size, Color color) {
    const float lineHeight = fonts.LineHeight(size);
    float y = centre.y - lineHeight * static_cast<float>(lines.size()) / 2.0f + fonts.Ascent(size);
    for (const std::string& line : lines) {
        engine::DrawText text;
        text.utf8 = line;
        text.size = size;
        text.style = engine::FontStyle::Bold;
        text.color = color;
        text.x = centre.x - fonts.MeasureWidth(line, size, text.style) / 2.0f;
        text.y = y;
        list.Add(std::move(text));
        y += lineHeight;
    }
}

// Pixels a name keeps from the HUD's controls all round its lines.
constexpr float NAME_CLEARANCE = 4.0f;

// The block CentredText sets `lines` in around `centre`, NAME_CLEARANCE larger all round.
engine::Rect LinesBlock(const engine::FontMetrics& fonts, Vec2 centre,
                        const std::vector<std::string>& lines, float size) {
    float widest = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, fonts.MeasureWidth(line, size, engine::FontStyle::Bold));
    }
    const float height = fonts.LineHeight(size) * static_cast<float>(lines.size());
    return {centre.x - widest / 2 - NAME_CLEARANCE, centre.y - height / 2 - NAME_CLEARANCE,
            widest + 2 * NAME_CLEARANCE, height + 2 * NAME_CLEARANCE};
}

bool ClearOf(const engine::Rect& r, std::span<const engine::Rect> keepClear) {
    return std::none_of(keepClear.begin(), keepClear.end(), [&r](const engine::Rect& k) {
        return r.x < k.x + k.w && k.x < r.x + r.w && r.y < k.y + k.h && k.y < r.y + r.h;
    });
}

}  // namespace

void BoardRenderer::Awake() {
    if (!instance) {
        instance = this;
    }
}

void BoardRenderer::OnDestroy() {
    if (instance.Get() == this) {
        instance.Reset();
    }
}

Vec3 BoardRenderer::TileCentre(int index, int tileCount) {
    return FrameOf(index, tileCount).centre;
}

int BoardRenderer::TileAt(Vec3 ground, int tileCount) {
    for (int i = 0; i < tileCount; ++i) {
        const TileFrame f = FrameOf(i, tileCount);
        const float dx = ground.x - f.centre.x;
        const float dz = ground.z - f.centre.z;
        const float along = std::abs(dx * f.along.x + dz * f.along.z);
        const float inward = std::abs(dx * f.inward.x + dz * f.inward.z);
        if (along <= f.halfAlong && inward <= f.halfDepth) {
            return i;
        }
    }
    return -1;
}

namespace {

// The level of the player's tile: the board's live tile when there is one, else the record.
std::int32_t LevelOf(const TileData& record, const Tile* live, const PlayerInventory* inv) {
    if (const auto* category = dynamic_cast<const CategoryTile*>(live)) {
        return category->currentLevel;
    }
    if (inv == nullptr) {
        return 0;
    }
    const std::int32_t* level = nullptr;
    if (!record.tileStrId.empty()) {
        level = inv->tilesOwned().Find(record.tileStrId);
    } else {
        TileData bound = record;
        bound.CreateStringId();
        level = inv->tilesOwned().Find(bound.tileStrId);
    }
    return level != nullptr ? *level : 0;
}

}  // namespace

float BoardRenderer::DrawnHalf(int sideLength) {
    return QuorvaleBoard::TileLocalPosition(0, 0, sideLength).x + QuorvaleBoard::TILE_HEIGHT / 2 +
           RIM;
}

namespace {

// Whether a fitted name shows whole, no line cut with "...".
bool Whole(const play::FittedName& name) {
    return std::none_of(name.lines.begin(), name.lines.end(),
                        [](const std::string& line) { return line.ends_with("..."); });
}

// The far side's tiles are small on screen and their names with them. Where a name would be
// set too small to read, or a HUD control covers it on its tile, it goes onto a plate that
// faces the camera just beyond the tile's outer edge, off the ring: above a tile of the far row,
// as wide as the tile; beside a tile of the left or the right column, as tall as the tile. Where
// that plate would be cut by the frame or covered by a HUD control, the plate stands beyond the
// tile's inner edge instead, on the board's middle (the near row has only this one; a corner has
// none). A plate keeps to the part of its tile's edge inside the frame and clear of the HUD's
// controls, so neighbouring plates on the same side never meet. False when the plate cannot hold
// the name legibly there.
bool NamePlate(engine::DrawList& list, const engine::PerspectiveCamera& camera,
               const engine::FontMetrics& fonts, const TileFrame& f, const std::string& text,
               const play::BoardTheme& theme, bool inner, std::span<const engine::Rect> keepClear) {
    // A corner's inner edge faces the next side's first tile, not the board's middle.
    if (text.empty() || (f.side == 0 && !inner) || (f.cornerSpot && inner)) {
        return false;
    }
    // The tile's whole edge less a hair: the plates of neighbours sit side by side.
    const float ha = f.halfAlong - GAP / 4;
    const float hd = f.halfDepth - GAP;
    const float edge = inner ? hd : -hd;
    const auto a = camera.Project(At(f, -ha, edge));
    const auto b = camera.Project(At(f, ha, edge));
    if (!a || !b) {
        return false;
    }
    // The rows run across the screen and their plates stand above or below the edge; the
    // columns run up it and theirs stand beside it.
    const bool row = f.side % 2 == 0;
    // Beyond the edge is up for the far row's outer edge and the near row's inner one, and
    // left for the left column's outer edge and the right column's inner one.
    const bool beyondIsUp = (f.side == 2) != inner;
    const bool beyondIsLeft = (f.side == 1) != inner;
    const engine::Rect& frame = camera.viewport;
    // The plate's stretch along the edge: the tile's edge inside the frame.
    float low = row ? std::min(a->screen.x, b->screen.x) : std::min(a->screen.y, b->screen.y);
    float high = row ? std::max(a->screen.x, b->screen.x) : std::max(a->screen.y, b->screen.y);
    low = std::max(low, row ? frame.x : frame.y);
    high = std::min(high, row ? frame.x + frame.w : frame.y + frame.h);
    // A control that covers the plate leaves it the larger part of the edge beside it.
    for (std::size_t tries = 0; tries <= keepClear.size() && high > low; ++tries) {
        engine::Rect plate;
        if (row) {
            plate = {low, 0, high - low, 0};
        } else {
            const float x = beyondIsLeft
                                ? std::min(a->screen.x, b->screen.x) - 2 - COLUMN_PLATE_WIDTH
                                : std::max(a->screen.x, b->screen.x) + 2;
            plate = {x, low, COLUMN_PLATE_WIDTH, high - low};
        }
        const float lineHeight = fonts.LineHeight(PLATE_NAME);
        const int lines = row ? ROW_PLATE_LINES : 3;
        const float roomHeight =
            row ? static_cast<float>(lines) * lineHeight : plate.h - NAME_PADDING;
        const play::FittedName name =
            play::FitTileName(text, {plate.w - NAME_PADDING, roomHeight}, PLATE_NAME,
                              SMALLEST_PLATE_NAME, fonts, lines, true);
        if (name.lines.empty() || !Whole(name)) {
            return false;
        }
        const float height =
            fonts.LineHeight(name.size) * static_cast<float>(name.lines.size()) + 2 * NAME_PADDING;
        if (row) {
            plate.y = beyondIsUp ? std::min(a->screen.y, b->screen.y) - 2 - height
                                 : std::max(a->screen.y, b->screen.y) + 2;
            plate.h = height;
        } else {
            // As tall as the name needs, centred on its stretch of the edge.
            plate.y += (plate.h - height) / 2;
            plate.h = height;
            // As wide as the longest line needs, against the tile.
            float widest = 0;
            for (const std::string& line : name.lines) {
                widest =
                    std::max(widest, fonts.MeasureWidth(line, name.size, engine::FontStyle::Bold));
            }
            const float width = std::min(plate.w, widest + 2 * NAME_PADDING + 4);
            if (beyondIsLeft) {
                plate.x += plate.w - width;
            }
            plate.w = width;
        }
        if (plate.x < frame.x || plate.y < frame.y || plate.x + plate.w > frame.x + frame.w ||
            plate.y + plate.h > frame.y + frame.h) {
            return false;
        }
        const Vec2 centre{plate.x + plate.w / 2, plate.y + plate.h / 2};
        const engine::Rect block = LinesBlock(fonts, centre, name.lines, name.size);
        const auto covering =
            std::find_if(keepClear.begin(), keepClear.end(), [&](const engine::Rect& k) {
                return !ClearOf(plate, {&k, 1}) || !ClearOf(block, {&k, 1});
            });
        if (covering == keepClear.end()) {
            Color back = theme.tile;
            back.a = 0.94f;
            list.Add(engine::DrawRect{plate, back, 4});
            CentredText(list, fonts, centre, name.lines, name.size, theme.name);
            return true;
        }
        const float kLow = (row ? covering->x : covering->y) - NAME_CLEARANCE;
        const float kHigh =
            (row ? covering->x + covering->w : covering->y + covering->h) + NAME_CLEARANCE;
        if (kLow - low >= high - kHigh) {
            high = std::min(high, kLow);
        } else {
            low = std::max(low, kHigh);
        }
    }
    return false;
}

// A name whose place on its tile the frame's edge or a HUD control cuts, set in the part of
// the place inside the frame, or in the largest part of it a control leaves (beside, above or
// below it), when it is legible and whole there.
bool NameInPartOfItsPlace(engine::DrawList& list, const engine::FontMetrics& fonts,
                          engine::Rect box, const engine::Rect& frame, const std::string& text,
                          float size, const play::BoardTheme& theme,
                          std::span<const engine::Rect> keepClear) {
    const float left = std::max(box.x, frame.x);
    const float top = std::max(box.y, frame.y);
    box = {left, top, std::min(box.x + box.w, frame.x + frame.w) - left,
           std::min(box.y + box.h, frame.y + frame.h) - top};
    std::vector<engine::Rect> parts = {box};
    for (const engine::Rect& k : keepClear) {
        if (ClearOf(box, {&k, 1})) {
            continue;
        }
        const float right = box.x + box.w;
        const float bottom = box.y + box.h;
        const float kRight = k.x + k.w + NAME_CLEARANCE;
        const float kBottom = k.y + k.h + NAME_CLEARANCE;
        std::vector<engine::Rect> beside = {
            {box.x, box.y, k.x - NAME_CLEARANCE - box.x, box.h},
            {kRight, box.y, right - kRight, box.h},
            {box.x, box.y, box.w, k.y - NAME_CLEARANCE - box.y},
            {box.x, kBottom, box.w, bottom - kBottom},
        };
        std::sort(beside.begin(), beside.end(), [](const engine::Rect& p, const engine::Rect& q) {
            return p.w * p.h > q.w * q.h;
        });
        parts.insert(parts.end(), beside.begin(), beside.end());
    }
    for (const engine::Rect& part : parts) {
        if (part.w <= 2 * NAME_PADDING || part.h <= 2 * NAME_PADDING) {
            continue;
        }
        const play::FittedName name =
            play::FitTileName(text, {part.w - 2 * NAME_PADDING, part.h - 2 * NAME_PADDING}, size,
                              LEGIBLE_NAME, fonts);
        const Vec2 centre{part.x + part.w / 2, part.y + part.h / 2};
        const engine::Rect block = LinesBlock(fonts, centre, name.lines, name.size);
        if (!name.lines.empty() && name.size >= LEGIBLE_NAME && Whole(name) &&
            ClearOf(block, keepClear) && block.x + NAME_CLEARANCE >= frame.x &&
            block.x + block.w - NAME_CLEARANCE <= frame.x + frame.w) {
            CentredText(list, fonts, centre, name.lines, name.size, theme.name);
            return true;
        }
    }
    return false;
}

// The board at rest into `list`: the base, the centre piece and the tiles with their bars,
// pictures, the player's marks and names fitted to the room each tile leaves on screen.
void DrawStillBoard(engine::DrawList& list, const engine::PerspectiveCamera& camera,
                    const engine::FontMetrics& fonts, const std::string& board,
                    std::span<const play::ShownTile> tiles,
                    std::span<const engine::Rect> keepClear) {
    const int count = static_cast<int>(tiles.size());
    const float half = QuorvaleBoard::TileLocalPosition(0, 0, SideLength(count)).x +
                       QuorvaleBoard::TILE_HEIGHT / 2;
    const float rim = BoardRenderer::DrawnHalf(SideLength(count));
    const play::BoardTheme& theme = play::ThemeOf(board);
    Quad(list, camera,
         {Vec3{-rim, 0, -rim}, Vec3{rim, 0, -rim}, Vec3{rim, 0, rim}, Vec3{-rim, 0, rim}},
         theme.base, {}, 8);

    // The centre piece: the board's colour in a thin frame, its picture behind the title and
    // the line under it.
    const float inner = half - QuorvaleBoard::TILE_HEIGHT - 0.08f;
    if (theme.centreFrame.a > 0) {
        const float outer = inner + 0.05f;
        Quad(list, camera,
             {Vec3{-outer, 0, -outer}, Vec3{outer, 0, -outer}, Vec3{outer, 0, outer},
              Vec3{-outer, 0, outer}},
             theme.centreFrame, {}, 6);
    }
    Quad(list, camera,
         {Vec3{-inner, 0, -inner}, Vec3{inner, 0, -inner}, Vec3{inner, 0, inner},
          Vec3{-inner, 0, inner}},
         theme.centre, {}, 6);
    if (!theme.picture.empty()) {
        Quad(list, camera, UprightSquare({0, 0, 0}, 0.62f * inner), theme.pictureTint,
             theme.picture, 1);
    }
    // Each line as large as the centre allows, narrowed to fit across it.
    const float centrePpu = PixelsPerUnit(camera, {0, 0, 0});
    const auto centredLine = [&](const std::string& line, float z, float scale, float smallest,
                                 float largest, Color colour) {
        const auto c = camera.Project({0, 0, z});
        const auto left = camera.Project({-inner, 0, z});
        const auto right = camera.Project({inner, 0, z});
        if (!c || !left || !right || line.empty()) {
            return;
        }
        float size = std::clamp(centrePpu * scale * inner, smallest, largest);
        const float room = 0.86f * (right->screen.x - left->screen.x);
        const float width = fonts.MeasureWidth(line, size, engine::FontStyle::Bold);
        if (width > room && width > 0) {
            size *= room / width;
        }
        CentredText(list, fonts, c->screen, {line}, size, colour);
    };
    centredLine(theme.title, 0.15f * inner, 0.3f, 12, 48, theme.titleColour);
    centredLine(theme.subtitle.empty() ? play::BoardFullName(board) : theme.subtitle, -0.2f * inner,
                0.13f, 9, 24, theme.subtitleColour);

    for (int i = 0; i < count; ++i) {
        const TileData& tile = *tiles[static_cast<std::size_t>(i)].data;
        const std::int32_t level = tiles[static_cast<std::size_t>(i)].level;
        const TileFrame f = FrameOf(i, count);
        const float ha = f.halfAlong - GAP;
        const float hd = f.halfDepth - GAP;
        const bool corner = tile.type == "go" || tile.type == "corner";
        Quad(list, camera, Patch(f, -ha, ha, -hd, hd), corner ? theme.cornerTile : theme.tile);
        const bool colouredBar =
            tile.type == "category" || tile.type == "zone" || tile.type == "good";
        if (colouredBar) {
            Quad(list, camera, Patch(f, -ha, ha, hd - BAR_DEPTH, hd),
                 CategoryColour(tile.category));
        }
        const TileFace face = FaceOf(f, colouredBar);
        const engine::SpriteRef picture = BoardRenderer::TilePicture(tile);
        if (!picture.empty()) {
            Quad(list, camera, UprightSquare(face.picture, face.pictureHalf), Color{1, 1, 1, 1},
                 picture, 1);
        }
        // The player's marks: a gold edge when owned, a house or a hotel on the bar.
        if (level >= 1) {
            Quad(list, camera, Patch(f, -ha, ha, -hd, -hd + OWNED_EDGE), OWNED);
        }
        if (level == 2) {
            Quad(list, camera, Patch(f, -0.09f, 0.09f, hd - 0.2f, hd - 0.04f, 0.01f), HOUSE);
        } else if (level >= 3) {
            Quad(list, camera, Patch(f, -0.22f, 0.22f, hd - 0.2f, hd - 0.04f, 0.01f), HOTEL);
        }
        // The name in the room the picture leaves on the outer side of the tile.
        if (const auto box = InnerScreenBox(camera, face.name)) {
            const Vec3 middle = (face.name[0] + face.name[2]) * 0.5f;
            const float size = std::clamp(PixelsPerUnit(camera, middle) * NAME_SIZE_PER_UNIT,
                                          SMALLEST_NAME, LARGEST_NAME);
            const Vec2 room{box->w - 2 * NAME_PADDING, box->h - 2 * NAME_PADDING};
            const play::FittedName name =
                play::FitTileName(tile.name, room, size, SMALLEST_NAME, fonts);
            const bool tooSmall = name.lines.empty() || name.size < LEGIBLE_NAME;
            const Vec2 centre{box->x + box->w / 2, box->y + box->h / 2};
            // On its tile a name must be clear of the HUD and inside the frame.
            const engine::Rect block = LinesBlock(fonts, centre, name.lines, name.size);
            const engine::Rect& frame = camera.viewport;
            const bool clearOnTile = !name.lines.empty() && ClearOf(block, keepClear) &&
                                     block.x + NAME_CLEARANCE >= frame.x &&
                                     block.x + block.w - NAME_CLEARANCE <= frame.x + frame.w &&
                                     block.y + NAME_CLEARANCE >= frame.y &&
                                     block.y + block.h - NAME_CLEARANCE <= frame.y + frame.h;
            // A legible name stays on its tile where no HUD control covers it, or in the part
            // of its place a control leaves; else it goes onto a plate; a name too small that
            // no plate takes stays on its tile where it is whole and uncovered.
            if (!tooSmall && clearOnTile) {
                CentredText(list, fonts, centre, name.lines, name.size, theme.name);
            } else if (!(!tooSmall && NameInPartOfItsPlace(list, fonts, *box, frame, tile.name,
                                                           size, theme, keepClear)) &&
                       !NamePlate(list, camera, fonts, f, tile.name, theme, false, keepClear) &&
                       !NamePlate(list, camera, fonts, f, tile.name, theme, true, keepClear) &&
                       clearOnTile && Whole(name)) {
                CentredText(list, fonts, centre, name.lines, name.size, theme.name);
            }
        }
    }
}

}  // namespace

void BoardRenderer::DrawToken(engine::DrawList& list, const engine::FontMetrics& fonts,
                              const engine::PerspectiveCamera& camera, const std::string& board,
                              int count) const {
    const GameManager* gm = GameManager::instance.Get();
    if (gm == nullptr || !gm->currentPD) {
        return;
    }
    // The token stands where the board's token is (on its tile without one); its model holder
    // carries the hop (height) and the squash (scale) of its Animator.
    Vec3 at;
    float hop = 0;
    Vec3 squash{1, 1, 1};
    bool resting = true;
    const Tile* standingOn = nullptr;
    const PlayerController* player =
        GameBoards::instance ? GameBoards::instance->playerctl() : nullptr;
    if (player != nullptr) {
        const PlayerToken& token = const_cast<PlayerController*>(player)->Token();
        at = token.transform().position();
        at.y = 0;
        standingOn = token.currentTile.Get();
        if (const engine::GameObject* model = token.modelHolder.Get()) {
            hop = std::max(0.0f, model->transform().localPosition().y);
            squash = model->transform().localScale();
            if (const auto* animator = model->GetComponent<engine::Animator>()) {
                resting = !animator->isPlaying();
            }
        }
    } else {
        const int index = PlayerData::BoardIndex(board);
        int location =
            index >= 0 ? gm->currentPD->boardLocations()[static_cast<std::size_t>(index)] : 0;
        at = FrameOf(std::clamp(location, 0, count - 1), count).centre;
    }
    const auto foot = camera.Project(at);
    const auto lifted = camera.Project({at.x, hop, at.z});
    const float ppu = PixelsPerUnit(camera, at);
    if (!foot || !lifted || ppu <= 0) {
        return;
    }
    const float size = ppu * 0.7f;
    // The shadow stays on the board and shrinks as the token rises.
    const float shadowScale = 1.0f / (1.0f + 1.6f * hop);
    engine::DrawImage shadow;
    const float sw = size * 0.8f * shadowScale;
    shadow.rect = {foot->screen.x - sw / 2, foot->screen.y - size * 0.12f * shadowScale, sw,
                   size * 0.24f * shadowScale};
    shadow.sprite = {"ui", "shadow"};
    shadow.tint = {0, 0, 0, 0.5f * shadowScale};
    list.Add(std::move(shadow));
    engine::DrawImage picture;
    const float w = size * squash.x;
    const float h = size * squash.y;
    picture.rect = {lifted->screen.x - w / 2, lifted->screen.y - h, w, h};
    const std::string slug = gm->currentPD->activeTok.empty() ? "durian" : gm->currentPD->activeTok;
    TokenData design = gm->gameData().FindTokenDataBySlug(slug);
    if (design.tokenSlug.empty()) {
        design.tokenSlug = slug;  // not in the content: the placeholder shows it
    }
    picture.sprite = TokenPicture(design);
    picture.tint = {1, 1, 1, 1};
    picture.preserveAspect = true;
    list.Add(std::move(picture));

    // Come to rest, the token stands over its tile: for a few seconds a plate above it names
    // the tile, then fades, so it does not keep the names around it covered.
    const double now = time().time();
    if (!resting || standingOn != restTile_) {
        restTile_ = resting ? standingOn : nullptr;
        restSince_ = now;
    }
    const double rested = now - restSince_;
    const bool popupShown = popups != nullptr && !popups->VisiblePopups().empty();
    if (resting && !popupShown && standingOn != nullptr && !standingOn->tileData.name.empty() &&
        rested < PLATE_SECONDS) {
        const float alpha =
            static_cast<float>(std::clamp((PLATE_SECONDS - rested) / PLATE_FADE_SECONDS, 0.0, 1.0));
        constexpr float PLATE_TEXT = 15;
        const std::string& name = standingOn->tileData.name;
        const float textWidth = fonts.MeasureWidth(name, PLATE_TEXT, engine::FontStyle::Bold);
        const float plateW = textWidth + 20;
        const float plateH = fonts.LineHeight(PLATE_TEXT) + 8;
        // Above the token, or under its foot where a HUD control covers the place above;
        // not at all where both are covered.
        const auto clearAt = [&](float y) {
            const engine::Rect plate{foot->screen.x - plateW / 2, y, plateW, plateH};
            return ClearOf(plate, keepClear_) &&
                   ClearOf(LinesBlock(fonts, {foot->screen.x, y + plateH / 2}, {name}, PLATE_TEXT),
                           keepClear_);
        };
        float plateY = lifted->screen.y - h - plateH - 4;
        if (!clearAt(plateY)) {
            plateY = foot->screen.y + 6;
        }
        if (clearAt(plateY)) {
            list.Add(engine::DrawRect{{foot->screen.x - plateW / 2, plateY, plateW, plateH},
                                      Color::Hex(0x1f2433, 0.88f * alpha),
                                      plateH / 2});
            CentredText(list, fonts, {foot->screen.x, plateY + plateH / 2}, {name}, PLATE_TEXT,
                        Color::Hex(0xffffff, alpha));
        }
    }
}

std::uint64_t BoardRenderer::stillPictureRedraws() const {
    return still_.redraws();
}

void BoardRenderer::Render(engine::DrawList& list, const engine::FontMetrics& fonts) const {
    const GameManager* gm = GameManager::instance.Get();
    const TouchCameraController* controller = cameraController.Get();
    if (gm == nullptr || controller == nullptr) {
        return;
    }
    const engine::PerspectiveCamera camera = controller->Camera();
    std::string board = gm->currentPD ? gm->currentPD->cBrd : "main";
    if (board.empty()) {
        board = "main";
    }
    const std::vector<TileData>& tiles = gm->gameData().TilesOfBoard(board);
    // The board's live tiles, when the board objects are in the scene.
    const QuorvaleBoard* live = nullptr;
    if (GameBoards::instance) {
        live = GameBoards::instance->GetBoardBySlug(board);
    }
    const int count = live != nullptr && !live->BoardTileList().empty()
                          ? static_cast<int>(live->BoardTileList().size())
                          : static_cast<int>(tiles.size());
    if (count < 4) {
        return;
    }

    list.clearColor = play::ThemeOf(board).background;
    const PlayerInventory* inv = gm->currentPD ? &gm->currentPD->inventory() : nullptr;
    shown_.clear();
    for (int i = 0; i < count; ++i) {
        const Tile* liveTile =
            live != nullptr && static_cast<std::size_t>(i) < live->BoardTileList().size()
                ? live->BoardTileList()[static_cast<std::size_t>(i)]
                : nullptr;
        const TileData& tile =
            liveTile != nullptr ? liveTile->tileData : tiles[static_cast<std::size_t>(i)];
        shown_.push_back({&tile, LevelOf(tile, liveTile, inv)});
    }
    // Where the HUD's controls showing now stand over the board.
    keepClear_.clear();
    for (const engine::Handle<engine::GameObject>& control : hudControls) {
        const engine::GameObject* object = control.Get();
        const auto* rect =
            object != nullptr ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (rect != nullptr && object->activeInHierarchy()) {
            keepClear_.push_back(rect->screenRect());
        }
    }
    if (!still_.Shows(camera, board, fonts, shown_, keepClear_)) {
        DrawStillBoard(still_.Redraw(camera, board, fonts, shown_, keepClear_), camera, fonts,
                       board, shown_, keepClear_);
    }
    list.Append(still_.picture());

    DrawToken(list, fonts, camera, board, count);

    // The dice stay on the tray a moment after the walk starts, so the roll reads while the
    // token sets off, then fade.
    const DiceController* dc = dice.Get();
    const double now = time().time();
    if (showDice) {
        diceHiddenAt_ = -1;
    } else if (diceShownLastFrame_) {
        diceHiddenAt_ = now;
    }
    diceShownLastFrame_ = showDice;
    float diceAlpha = showDice ? 1.0f : 0.0f;
    if (!showDice && diceHiddenAt_ >= 0) {
        const double gone = now - diceHiddenAt_ - DICE_LINGER_SECONDS;
        diceAlpha = static_cast<float>(std::clamp(1.0 - gone / DICE_FADE_SECONDS, 0.0, 1.0));
    }
    if (diceAlpha > 0 && dc != nullptr && dc->d1_currentFace > 0) {
        play::DrawDice(list, dc->die1.Get(), dc->die2.Get(),
                       board == "main" && dc->d2_currentFace > 0, diceAlpha);
    }
}
