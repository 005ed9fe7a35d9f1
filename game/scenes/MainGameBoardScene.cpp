/*
 * Puts the board scene together in code: an events canvas, two dice, a root for each entry of
 * BOARDS, the player's token and the object that runs the boards. BuildBoardObjects creates them
 * in the order their links need, dice before the player and board roots before GameBoards, and
 * returns plain pointers to objects the scene owns. Each board carries templates, functions that
 * make one tile of a given kind, but only the main board gets its tiles here.
 */
#include "game/scenes/MainGameBoardScene.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/BuiltinClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/board/CategoryTile.h"
#include "game/board/ChanceTile.h"
#include "game/board/GameBoards.h"
#include "game/board/GoodTile.h"
#include "game/board/QuorvaleBoard.h"
#include "game/board/SimpleTiles.h"
#include "game/board/ZoneCategoryTile.h"
#include "game/content/BoardInfo.h"
#include "game/core/GameManager.h"
#include "game/core/GameStartupHandler.h"
#include "game/core/GameStateManager.h"
#include "game/play/BoardStateEntry.h"
#include "game/play/DiceController.h"
#include "game/play/PlayerController.h"
#include "game/play/PlayerToken.h"
#include "game/tile_events/TileEventsViewController.h"

namespace {

// The built-in clips as the animator's states; a clip the assets lack is logged and its state
// left out (the animator then refuses it by name and the game plays on without the motion).
void AddAnimatorStates(engine::Animator& animator, const std::vector<std::string>& clips) {
    const engine::ClipLibrary& library = engine::BuiltinClips();
    for (const std::string& name : clips) {
        if (auto clip = library.Find(name)) {
            animator.AddState(name, std::move(clip));
        } else {
            engine::Log::Error("no animation clip \"" + name + "\" among the built-in clips");
        }
    }
}

// A tile object of kind T with the marks its appearance switches.
template <typename T>
QuorvaleBoard::TileTemplate TileOf(std::initializer_list<const char*> marks) {
    // Copied into a vector because the template outlives this call, while the array behind an
    // initializer_list does not. The pointers themselves stay valid: the marks passed are string
    // literals.
    std::vector<const char*> names(marks);
    return [names](engine::GameObject& board) -> Tile* {
        engine::GameObject& object = board.CreateChild("Tile");
        // The marks exist, hidden, before the tile component is added. The tile comes back
        // unplaced and still called "Tile"; PlaceMainTiles sets its name and position.
        for (const char* mark : names) {
            object.CreateChild(mark).SetActive(false);
        }
        return &object.AddComponent<T>();
    };
}

// Has to run before tiles are placed, since PlaceMainTiles copies its makers from these fields.
void GiveTemplates(QuorvaleBoard& board) {
    board.p_categoryTile = TileOf<CategoryTile>({"acquired", "house", "hotel"});
    board.p_zoneTile = TileOf<ZoneCategoryTile>({"acquired", "house", "hotel"});
    board.p_goodTile = TileOf<GoodTile>({"acquired"});
    board.p_cornerTile = TileOf<CornerTile>({});
    board.p_goTile = TileOf<GOTile>({});
    board.p_chanceTile = TileOf<ChanceTile>({});
    board.p_transportTile = TileOf<TransportTile>({});
}

QuorvaleBoard& AddBoard(engine::Scene& scene, const BoardInfo& info, const BoardSizes& sizes) {
    engine::GameObject& root = scene.CreateObject(std::string(info.rootName));
    // Only the main board starts active. This is settled before the component is added, so on the
    // other roots it is added to an inactive object.
    root.SetActive(info.isMain());
    auto& board = root.AddComponent<QuorvaleBoard>();
    board.boardSlug = info.slug;
    board.sideLength = sizes.SideLengthOf(info.slug);
    GiveTemplates(board);
    return board;
}

// The main board's tiles stand in the scene in ring order, laid out like a generated board.
void PlaceMainTiles(QuorvaleBoard& board, const std::vector<TileData>& records) {
    const std::int32_t n = board.sideLength;
    // Each side gives n - 1 tiles, as its far corner belongs to the next side: a side of 11 makes
    // 4 * 10 = 40.
    const std::int32_t ringLength = 4 * (n - 1);
    // Checked before a tile is made, as the loop indexes the records without a bounds check. A
    // side of 11 with 39 records throws; with 41 the last is ignored.
    if (n < QuorvaleBoard::MIN_BOARD_SIZE ||
        static_cast<std::int32_t>(records.size()) < ringLength) {
        throw std::invalid_argument("the main board's side length does not fit its records");
    }
    for (std::int32_t i = 0; i < ringLength; ++i) {
        const TileData& record = records[static_cast<std::size_t>(i)];
        const std::string type = record.type;
        // The last arm takes each type not named above, so an unknown one also gives a chance
        // tile, without an error. The zone template is not chosen here.
        QuorvaleBoard::TileTemplate make = type == "go"          ? board.p_goTile
                                           : type == "category"  ? board.p_categoryTile
                                           : type == "good"      ? board.p_goodTile
                                           : type == "corner"    ? board.p_cornerTile
                                           : type == "transport" ? board.p_transportTile
                                                                 : board.p_chanceTile;
        Tile* tile = make(board.gameObject());
        tile->gameObject().SetName(record.side_No + record.code + std::to_string(record.tileNo));
        // With n = 11, tile 0 is side 0, step 0; tile 10 opens side 1 at step 0; tile 39 is side
        // 3, step 9. The step never reaches n - 1, which would be the next side's corner.
        const int side = static_cast<int>(i / (n - 1));
        const std::int32_t j = i % (n - 1);
        tile->transform().SetLocalPosition(QuorvaleBoard::TileLocalPosition(side, j, n));
        tile->transform().SetLocalEulerAngles(QuorvaleBoard::TileLocalEuler(side));
    }
}

}  // namespace

BoardSceneObjects BuildBoardObjects(engine::Scene& scene, GameManager& manager,
                                    const BoardSizes& sizes, const BoardSceneServices& services) {
    BoardSceneObjects built;

    engine::GameObject& geCanvas = scene.CreateObject("geCanvas");
    built.events = &geCanvas.AddComponent<TileEventsViewController>();

    engine::GameObject& diceObject = scene.CreateObject("Dice");
    built.dice = &diceObject.AddComponent<DiceController>();
    const std::vector<std::string> faces = {"Dice_001", "Dice_002", "Dice_003",
                                            "Dice_004", "Dice_005", "Dice_006"};
    // Each die gets an Animator of its own with a state for each of the six faces, so the two can
    // show different ones.
    const auto makeDie = [&diceObject, &faces](const char* name) {
        engine::GameObject& die = diceObject.CreateChild(name);
        die.CreateChild("Cube");
        AddAnimatorStates(die.AddComponent<engine::Animator>(), faces);
        return &die;
    };
    built.dice->die1 = makeDie("Die1");
    built.dice->die2 = makeDie("Die2");
    built.diceCam = &scene.CreateObject("DiceCam");
    built.diceCam->SetActive(false);
    built.diceBtn = &scene.CreateObject("DiceBtn");
    built.jailUI = &scene.CreateObject("JailUI");
    built.jailUI->SetActive(false);
    built.centerPiece = &scene.CreateObject("CenterPiece");

    std::vector<QuorvaleBoard*> roots;
    // The manager's tile records must be loaded before this runs: the main board is filled from
    // them at once, and too few make PlaceMainTiles throw.
    for (const BoardInfo& info : BOARDS) {
        QuorvaleBoard& board = AddBoard(scene, info, sizes);
        if (info.isMain()) {
            PlaceMainTiles(board, manager.gameData().tileDatas);
            built.mainBoard = &board;
        }
        roots.push_back(&board);
    }
    // Relies on BOARDS having a main entry; without one this pointer would still be null.
    QuorvaleBoard& mainBoard = *built.mainBoard;

    // A child of the main board, so the token moves, and is switched off, together with it.
    engine::GameObject& tokenObject = mainBoard.gameObject().CreateChild("PlayerToken");
    auto& token = tokenObject.AddComponent<PlayerToken>();
    engine::GameObject& models = tokenObject.CreateChild("TokenModels");
    for (const TokenData& design : manager.gameData().tokenDatas) {
        models.CreateChild(design.objName).SetActive(false);
    }
    token.modelHolder = &models;
    AddAnimatorStates(models.AddComponent<engine::Animator>(), {PlayerToken::JUMP_STATE});
    built.player = &tokenObject.AddComponent<PlayerController>();
    built.player->token = &token;
    built.player->dice = built.dice;

    engine::GameObject& boardsObject = scene.CreateObject("GameBoards");
    // Inactive until the wiring is done, as the components added below could otherwise start with
    // null links. SetActive(true) then wakes all four together, so new links belong before it.
    boardsObject.SetActive(false);
    auto& boards = boardsObject.AddComponent<GameBoards>();
    boards.geCanvas = &geCanvas;
    // Registers each root by its slug, the inactive ones included.
    for (QuorvaleBoard* board : roots) {
        boards.SetRoot(board->boardSlug, board->gameObject());
    }
    boards.centerPiece = built.centerPiece;
    boards.diceCam = built.diceCam;
    boards.diceBtn = built.diceBtn;
    boards.jailUI = built.jailUI;
    boards.dice = built.dice;
    boards.screens = services.screens;
    boards.controls = services.controls;
    boards.reports = services.reports;
    boards.backend = services.backend;
    built.states = &boardsObject.AddComponent<GameStateManager>();
    boardsObject.AddComponent<BoardStateEntry>().SetBoards(boards);
    built.startup = &boardsObject.AddComponent<GameStartupHandler>();
    boardsObject.SetActive(true);
    built.boards = &boards;
    return built;
}
