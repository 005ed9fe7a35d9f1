// The reward store as the board scene runs it against the in-process backend on a real SQLite
// file: every show lists the server's catalogue with prices and stock; the details view's
// unlock button follows ownership and the wallet; an order takes the price only once the server
// has issued the reward, and a refused order (unknown item, no connection) takes nothing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WorkerThread.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/sdl/ImageFiles.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/views/Popup.h"
#include "engine/views/UiPlatform.h"
#include "engine/views/View.h"
#include "engine/views/ViewDirectory.h"
#include "game/backend/BackendClient.h"
#include "game/backend/BackendTransport.h"
#include "game/backend/EmbeddedBackend.h"
#include "game/backend/FrontBackInterface.h"
#include "game/core/GameManager.h"
#include "game/core/GameStartupHandler.h"
#include "game/player/PlayerData.h"
#include "game/scenes/BoardScreensScene.h"
#include "game/scenes/ScreensFrontEnd.h"
#include "game/scenes/TileScreensBuilder.h"
#include "game/screens/MyRewardsViewController.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/StoreViews.h"
#include "game/screens/TabGroup.h"
#include "game/tile_events/PopupNames.h"
#include "server/Settings.h"
#include "tests/engine/ui/FixedFonts.h"
#include "tests/game/support/AssetText.h"
#include "tests/game/support/BoardSceneFixture.h"
#include "tests/game/support/GameFixture.h"

namespace {

using Enumerations::ResourceType;

// Runs the board scene against a real server object in the same process. A request goes from the
// scene through the client and its transport to the wrapper below, which either refuses it or
// passes it to the backend's endpoint, and the answer comes back through the engine's dispatcher.
// Each test gets a new fixture, and so an empty folder, a new database and a new player. Tests
// start by asserting Ready(), since the constructor cannot stop a test whose board did not load.
class StoreSceneTest : public ::testing::Test, public gametest::BoardSceneRun {
protected:
    StoreSceneTest() {
        engine::Log::SetStderrEnabled(false);
        gametest::InstallShippedSeal();
        server::Settings serverSettings;
        // The lowest cost for password hashing keeps the setup, which is repeated for each test,
        // quick.
        serverSettings.passwordCost = server::crypto::PasswordCost::Minimum();
        // Each call reads a newly made manual clock, so the server's time stays at that clock's
        // starting value, cut from milliseconds to whole seconds, and does not move with the
        // test's frames.
        serverSettings.clock = [] { return engine::ManualClock().UtcMilliseconds() / 1000; };
        backend = std::make_unique<BackendComms::EmbeddedBackend>(
            folder.path() / BackendComms::EmbeddedBackend::DATABASE_FILE_NAME,
            gametest::AssetRoot(), serverSettings);
        // The device's preferences get a folder of their own beside the server's database. It has
        // to exist before the store is opened on it, which is why prefs is an optional filled in
        // here and not in the member list.
        std::filesystem::create_directories(folder.path() / "device");
        prefs.emplace(folder.path() / "device");
        // Orders fail as an unreachable service while `offline` holds.
        BackendComms::ServiceEndpoint inner = backend->Endpoint();
        // The wrapper holds the flag's address, not its value, so a test can cut and restore the
        // connection while the client is running.
        std::atomic<bool>* down = &offline;
        client = std::make_unique<BackendComms::BackendClient>(
            std::make_unique<BackendComms::InProcessBackendTransport>(
                engine.dispatcher(),
                [inner, down](const std::string& op, const std::string& body,
                              const std::string& ticket) {
                    // Matches the operation's name inside the request body, spelled as the request
                    // spells it. Only orders are refused, so signing in and fetching the catalogue
                    // still work while the flag is set.
                    if (down->load() && body.find("oderItem") != std::string::npos) {
                        return BackendComms::TransportAnswer{0, "", "connection refused"};
                    }
                    return inner(op, body, ticket);
                }),
            "QRV1");
        // The settings are filled before the scene is registered and loaded, so the board starts
        // with this client and these preferences.
        settings.prefs = &*prefs;
        settings.client = client.get();
        settings.deviceId = "device-store";
        RegisterBoardScene();
        GameStartupHandler::FirstChoiceMade(&*prefs);
        LoadBoardScene();
        // Gives the board at most 120 steps of 0.1, 12 on the clock, to sign in and load, and
        // stops as soon as it is ready.
        for (int i = 0; i < 120 && !Ready(); ++i) {
            Frame();
        }
    }
    ~StoreSceneTest() override {
        // The scene closes while the client, preferences and backend it uses are still alive,
        // because members are destroyed after this body.
        CloseBoardScene(true);
        engine::Log::SetStderrEnabled(true);
    }

    // The checks run from the outside in, so a manager or interface that does not exist yet gives
    // false and is not dereferenced. Both the player's data and the game variables are needed.
    static bool Ready() {
        const GameManager* gm = GameManager::instance.Get();
        return gm != nullptr && gm->currentPD && gm->frntBkInterface() != nullptr &&
               gm->frntBkInterface()->IsGameVarsLoaded();
    }
    // Waiting for the workers first means that work started in an earlier frame is finished before
    // this one runs, so the tests can count frames and do not depend on the machine's speed.
    void Frame() {
        ASSERT_TRUE(engine::WorkerThread::WaitUntilAllIdle());
        engine.StepFrames(clock, 1, 0.1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    static PlayerInventory& Inventory() { return GameManager::instance->currentPD->inventory(); }
    template <typename T>
    T& ViewComponent(const char* name) {
        engine::views::View* view =
            engine::views::FindView(engine, NavigationManager::NAV_VIEW_GROUP, name);
        EXPECT_NE(view, nullptr) << name;
        return *view->gameObject().GetComponent<T>();
    }
    StoreMainViewController& Store() {
        return ViewComponent<StoreMainViewController>(NavigationManager::STORE_VIEW);
    }
    StoreItemDetailsView& Details() {
        return ViewComponent<StoreItemDetailsView>("Store/Item Details");
    }
    // Shows the store and waits for its catalogue.
    void OpenStore() {
        NavigationManager::instance->GoToStore();
        // The frames leave room for the request, the server's answer and the building of the
        // entries.
        Frames(5);
    }
    // Returns the first entry in list order that fits, not the cheapest: with prices 500, 200 and
    // 100 and a limit of 300 it gives the one at 200. The entry belongs to the store, and null
    // means that nothing fits.
    UIStoreItem* EntryPricedAtMost(std::int32_t most) {
        for (const auto& e : Store().entries()) {
            if (e->storeItem.Price <= most) {
                return e.Get();
            }
        }
        return nullptr;
    }
    // Looks only among the popups on screen, so null also serves as proof that a popup was not
    // shown.
    engine::views::Popup* VisiblePopup(const std::string& name) {
        for (engine::views::Popup* p : platform.popups.VisiblePopups()) {
            if (p->popupName == name) {
                return p;
            }
        }
        return nullptr;
    }
    // Unlock, then the confirm popup's "Buy", then the server's answer.
    void Buy() {
        Details().unlockButton->Press();
        Frames(2);
        engine::views::Popup* confirm = VisiblePopup(StoreItemDetailsView::CONFIRM_POPUP);
        // A failure here ends only this helper; the calling test goes on, and its own checks then
        // fail as well.
        ASSERT_NE(confirm, nullptr);
        confirm->buttons.at(1)->Press();
        Frames(4);
    }

    engine::ScopedLogCapture log;
    gametest::TempFolder folder;
    std::unique_ptr<BackendComms::EmbeddedBackend> backend;
    std::optional<engine::PreferenceStore> prefs;
    // Declared before the client, whose transport points at it, so the flag is destroyed after the
    // client. It is atomic so that a thread other than the test's may read it.
    std::atomic<bool> offline{false};
    std::unique_ptr<BackendComms::BackendClient> client;
};

TEST_F(StoreSceneTest, EachShowListsTheServersCatalogueWithPricesAndStock) {
    ASSERT_TRUE(Ready()) << "the board never loaded";
    OpenStore();
    const auto& entries = Store().entries();
    ASSERT_FALSE(entries.empty()) << "the store listed nothing";
    for (const auto& e : entries) {
        SCOPED_TRACE(e->storeItem.Keys);
        EXPECT_EQ(e->itemPriceDisplay->text(), "Q$ " + std::to_string(e->storeItem.Price));
        // The expected text comes from the function that words the stock, so this checks that the
        // card shows its own item's stock and not how the text is phrased.
        EXPECT_EQ(e->stockDisplay->text(), StockText(e->storeItem.Stock()));
        EXPECT_FALSE(e->itemNameDisplay->text().empty());
    }
    // A second show asks again and lists the catalogue once, not twice.
    const std::size_t count = entries.size();
    // Leaving for the main game makes the next opening a new show, with a new request for the
    // catalogue.
    NavigationManager::instance->GoToMainGame();
    Frames(2);
    OpenStore();
    EXPECT_EQ(Store().entries().size(), count);
}

TEST_F(StoreSceneTest, AnOrderTakesThePriceOnlyAfterTheServerIssuedTheReward) {
    ASSERT_TRUE(Ready()) << "the board never loaded";
    OpenStore();
    // The entry has to be affordable at the start, because the wallet is then lowered to its
    // price: a balance of 1000 and a price of 300 take away 700 and leave 300.
    UIStoreItem* entry = EntryPricedAtMost(Inventory().moneyBalance());
    ASSERT_NE(entry, nullptr) << "nothing affordable in the catalogue";
    // A copy, so the later comparisons do not depend on what the store does with its entry.
    const StoreRewardItem item = entry->storeItem;
    // A wallet exactly at the price can unlock.
    Inventory().Decrement(ResourceType::MONEY, Inventory().moneyBalance() - item.Price);
    Frames(2);
    entry->button->Press();
    Frames(2);
    EXPECT_EQ(NavigationManager::instance->GetTopStackViewName(), "Store/Item Details");
    engine::ui::Button& unlock = *Details().unlockButton.Get();
    EXPECT_EQ(unlock.label->text(), "UNLOCK FOR Q$ " + std::to_string(item.Price));
    EXPECT_TRUE(unlock.interactable());

    Details().unlockButton->Press();
    Frames(2);
    engine::views::Popup* confirm = VisiblePopup(StoreItemDetailsView::CONFIRM_POPUP);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->labels.at(1)->text(),
              "Q$ " + std::to_string(item.Price) + " will be deducted from your wallet");
    // No frame is stepped after this press, so the order has been sent but its answer cannot have
    // been handled when the next checks run.
    confirm->buttons.at(1)->Press();
    // Asked, not yet answered: nothing is taken and the button waits.
    EXPECT_TRUE(Details().orderInFlight());
    EXPECT_EQ(Inventory().moneyBalance(), item.Price);
    Frames(4);

    // The wallet held exactly the price, so one correct deduction leaves 0; a second deduction, or
    // none, would show here.
    EXPECT_EQ(Inventory().moneyBalance(), 0);
    ASSERT_FALSE(Inventory().rewardsOwned().empty());
    // New rewards are added at the end, so the last one is the purchase.
    const Reward& bought = Inventory().rewardsOwned().back();
    EXPECT_EQ(bought.rewardKey, item.Keys);
    EXPECT_EQ(bought.source, "STORE");
    EXPECT_EQ(bought.rwdTag, "Reward Store");
    EXPECT_FALSE(bought.Coupon.empty());
    EXPECT_EQ(unlock.label->text(), "OWNED");
    EXPECT_FALSE(unlock.interactable());
    // Owned stays owned whatever the wallet holds.
    Inventory().Increment(ResourceType::MONEY, item.Price * 3);
    // Filling the view again makes it decide the button's state anew. With three times the price
    // in the wallet, a decision by money alone would offer the unlock again.
    Details().InitFromRewardItemAndData(item, Details().currRewardData);
    EXPECT_EQ(unlock.label->text(), "OWNED");
    EXPECT_FALSE(unlock.interactable());
    // The rewards list draws it from the shop's pictures.
    NavigationManager::instance->OpenMyRewards();
    Frames(2);
    auto& list = ViewComponent<MyRewardsViewController>(NavigationManager::REWARDS_VIEW);
    ASSERT_FALSE(list.activeEntries().empty());
    // Both the atlas and the sprite name must equal those of the store's card, so the two screens
    // show the same picture for the reward.
    EXPECT_EQ(list.activeEntries().back()->rwdImage->sprite.atlas, entry->itemImage->sprite.atlas);
    EXPECT_EQ(list.activeEntries().back()->rwdImage->sprite.name, entry->itemImage->sprite.name);
    EXPECT_EQ(list.activeEntries().back()->rewardTagLabel->text(), "Reward Store");
}

TEST_F(StoreSceneTest, EveryItemOfTheShippedCatalogueHasADrawnPicture) {
    ASSERT_TRUE(Ready()) << "the board never loaded";
    OpenStore();
    // The shipped atlases, read from their files as the game reads them.
    engine::sdl::SdlImageDecoder decoder;
    // A library separate from the scene's, opened on the shipped sprite folder with a real
    // decoder, so a sprite name that no atlas file contains is found out.
    engine::SpriteLibrary library(gametest::AssetRoot() / "sprites", &decoder, nullptr);
    std::set<std::string> listed;
    std::vector<StoreRewardItem> items;
    for (const auto& e : Store().entries()) {
        listed.insert(e->storeItem.Keys);
        // The items are copied so that the second loop can refill the details view without walking
        // the store's live list.
        items.push_back(e->storeItem);
        const engine::SpriteRef card = e->itemImage->sprite;
        EXPECT_TRUE(library.Has(card.atlas, card.name))
            << e->storeItem.Keys << " card: " << card.atlas << "/" << card.name;
        EXPECT_EQ(card.atlas, "Shop Rewards") << e->storeItem.Keys;
    }
    for (const StoreRewardItem& item : items) {
        // Fills the view directly for each item, without opening it through its card, since only
        // the chosen header picture matters here.
        Details().InitFromRewardItemAndData(
            item, GameManager::instance->gameData().FindRewardDataByKey(item.Keys));
        const engine::SpriteRef header = Details().headerImg->sprite;
        EXPECT_TRUE(library.Has(header.atlas, header.name))
            << item.Keys << " details: " << header.atlas << "/" << header.name;
        EXPECT_EQ(header.atlas, "Shop Rewards") << item.Keys;
    }
    // Every item the title data sells was listed, so every one was looked at.
    const auto catalogue =
        nlohmann::json::parse(gametest::ReadAsset("title/server/StoreCatalogue.json"));
    for (const auto& [field, item] : catalogue.items()) {
        EXPECT_EQ(listed.count(item.value("Keys", "")), 1u) << field;
    }
}

TEST_F(StoreSceneTest, ARefusedOrderShowsWhyAndTakesNothing) {
    ASSERT_TRUE(Ready()) << "the board never loaded";
    OpenStore();
    UIStoreItem* entry = EntryPricedAtMost(Inventory().moneyBalance());
    ASSERT_NE(entry, nullptr);
    struct Case {
        const char* name;
        std::string key;
        bool down;
        std::string says;
    };
    // Each case has a single cause: the first sends a real key with the connection down, the
    // second an unknown key over a working connection.
    const Case cases[] = {
        {"no connection", entry->storeItem.Keys, true, OrderRefusalText("ConnectionError")},
        {"unknown item", "NoSuchItem", false, OrderRefusalText("ItemNotFound")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offline = c.down;
        // Only the key is replaced. The real, affordable price stays, so the unlock button remains
        // enabled and the order does reach the server.
        StoreRewardItem item = entry->storeItem;
        item.Keys = c.key;
        // The press opens the details on the real item, then the call below puts the altered one
        // in its place. The entry's own reward data is passed along because an unknown key has
        // none to look up.
        entry->button->Press();
        Frames(2);
        Details().InitFromRewardItemAndData(item, entry->planBRwdData);
        // Taken again for each case, just before the order, so that each refusal is measured by
        // itself.
        const std::int32_t money = Inventory().moneyBalance();
        const std::size_t owned = Inventory().rewardsOwned().size();
        Buy();
        EXPECT_EQ(Inventory().moneyBalance(), money);
        EXPECT_EQ(Inventory().rewardsOwned().size(), owned);
        engine::views::Popup* refused = VisiblePopup(StoreItemDetailsView::REFUSED_POPUP);
        ASSERT_NE(refused, nullptr);
        EXPECT_EQ(refused->labels.at(1)->text(), c.says);
        EXPECT_FALSE(Details().orderInFlight());
        // The button has to come back after a refusal, both for a player who tries again and for
        // the next case of this loop.
        EXPECT_TRUE(Details().unlockButton->interactable());
        // Left open, this popup would be found in the next round and could hide that the second
        // refusal showed none.
        refused->buttons.at(0)->Press();
        Frames(2);
    }
}

TEST_F(StoreSceneTest, AWalletBelowThePriceCannotUnlock) {
    ASSERT_TRUE(Ready()) << "the board never loaded";
    OpenStore();
    ASSERT_FALSE(Store().entries().empty());
    UIStoreItem& entry = *Store().entries().front().Get();
    // Leaves one less than the price: a balance of 1000 and a price of 300 take away 701 and leave
    // 299. With the test that unlocks at exactly the price, this fixes the boundary.
    Inventory().Decrement(ResourceType::MONEY,
                          Inventory().moneyBalance() - (entry.storeItem.Price - 1));
    entry.button->Press();
    Frames(2);
    EXPECT_FALSE(Details().unlockButton->interactable());
}

}  // namespace

namespace {

// The store's premium tokens: too little money shows "No Money" and changes nothing; with
// enough the token is the player's and its button reads "Owned", not tappable.
// The store's tabs: the catalogue on the first, the premium tokens on the second, one page at
// a time; the tab the player chose is still chosen when the store shows again, and the
// catalogue fetched meanwhile is listed once.
TEST_F(StoreSceneTest, TheTabsShowTheCatalogueOrTheTokensAndKeepTheChoice) {
    ASSERT_TRUE(Ready()) << "the board never loaded";
    OpenStore();
    ASSERT_TRUE(Store().tabs);
    TabGroup& tabs = *Store().tabs.Get();
    ASSERT_EQ(tabs.toggles.size(), 2u);
    ASSERT_FALSE(Store().entries().empty());
    // Both lists must have an element, because the loop below looks at the first of each.
    ASSERT_FALSE(Store().tokenItems().empty());
    const std::size_t listed = Store().entries().size();
    const std::size_t tokens = Store().tokenItems().size();
    // Asks about the whole chain of parents, so an entry that is active itself still counts as
    // unseen when its page is switched off.
    auto seen = [](const auto& handle) { return handle->gameObject().activeInHierarchy(); };
    struct Step {
        const char* name;
        int tab;       // the tab the player taps, or -1 for leaving the store and coming back
        int expected;  // the page then shown
    };
    // Each step starts from the state the previous one left, so the order matters: the return to
    // the store expects page 1 only because the step before chose it. The first step's -2 matches
    // neither branch, so it only checks the opening state.
    const Step steps[] = {
        {"the store opens on the catalogue", -2, 0},
        {"the tokens tab", 1, 1},
        {"left and shown again", -1, 1},
        {"back to the catalogue", 0, 0},
        {"left and shown again on the catalogue", -1, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.tab >= 0) {
            tabs.toggles[static_cast<std::size_t>(step.tab)]->SetIsOn(true);
            Frames(4);
        } else if (step.tab == -1) {
            NavigationManager::instance->GoToMainGame();
            Frames(4);
            OpenStore();
        }
        EXPECT_EQ(tabs.currentTab(), step.expected);
        EXPECT_EQ(tabs.GetViewFromTabNo(0)->gameObject().activeInHierarchy(), step.expected == 0);
        EXPECT_EQ(tabs.GetViewFromTabNo(1)->gameObject().activeInHierarchy(), step.expected == 1);
        // The first entry is looked up anew on each pass, because showing the store again may have
        // rebuilt the list.
        EXPECT_EQ(seen(Store().entries().front()), step.expected == 0) << "a catalogue entry";
        EXPECT_EQ(seen(Store().tokenItems().front()), step.expected == 1) << "a token";
        EXPECT_EQ(Store().entries().size(), listed);
        EXPECT_EQ(Store().tokenItems().size(), tokens) << "the token buttons are built once";
    }
}

TEST_F(StoreSceneTest, APremiumTokenIsBoughtFromTheStoreOnlyWithTheMoney) {
    ASSERT_TRUE(Ready()) << "the board never loaded";
    OpenStore();
    // The tokens have a tab of their own.
    ASSERT_TRUE(Store().tabs);
    Store().tabs->SwitchToTab(1);
    Frames(3);
    const auto& items = Store().tokenItems();
    ASSERT_FALSE(items.empty()) << "no premium token in the store";
    StoreTokenItem& item = *items.front().Get();
    // Copied before buying, so that the price and slug used below stay fixed while the button
    // changes.
    const TokenData token = item.token;
    EXPECT_EQ(item.label->text(), std::to_string(token.price) + " <sprite index=0>");
    ASSERT_TRUE(item.button->interactable());

    struct Case {
        const char* name;
        std::int32_t money;
        bool buys;
    };
    // The failing case runs first, since a successful purchase leaves the button disabled for
    // good.
    for (const Case& c :
         {Case{"one short", token.price - 1, false}, Case{"enough", token.price, true}}) {
        SCOPED_TRACE(c.name);
        // Brings the wallet to the case's amount. At a price of 100 the first round leaves 99; the
        // second then takes away 99 - 100 = -1, which adds the missing one and makes 100.
        Inventory().Decrement(ResourceType::MONEY, Inventory().moneyBalance() - c.money);
        Frames(1);
        item.button->Press();
        Frames(2);
        // The question is expected in both cases, so the lack of money shows only after the player
        // confirms.
        engine::views::Popup* ask = VisiblePopup("Confirm Buy Token");
        ASSERT_NE(ask, nullptr);
        ask->buttons.at(1)->Press();
        Frames(2);
        const auto& owned = Inventory().tokensOwned();
        const bool has = std::find(owned.begin(), owned.end(), token.tokenSlug) != owned.end();
        EXPECT_EQ(has, c.buys);
        EXPECT_EQ(Inventory().moneyBalance(), c.buys ? 0 : c.money);
        EXPECT_EQ(VisiblePopup(popup_names::NO_MONEY) != nullptr, !c.buys);
        EXPECT_EQ(item.label->text() == "Owned", c.buys);
        EXPECT_EQ(item.button->interactable(), !c.buys);
        // Clears the popups between rounds; a "No Money" popup left from the first case would make
        // the second look refused.
        for (engine::views::Popup* p : platform.popups.VisiblePopups()) {
            p->Hide(false);
        }
        Frames(2);
    }
}

}  // namespace
