/*
 * Gathers the running game's state into one JSON object and returns it as text. Each block asks
 * for its owner first: without a game manager, player record, navigation manager or audio system,
 * that block's keys are left out, while the videos and the orientation are written in every case.
 * Nothing is cached, so each call reads the managers afresh.
 */
#include "game/screens/GameStateSnapshot.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/media/VideoPlayer.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateManager.h"
#include "game/screens/FullScreenMovie.h"
#include "game/screens/NavigationManager.h"

std::string GameStateSnapshot::StateJson() const {
    nlohmann::json out = nlohmann::json::object();
    if (const GameManager* gm = GameManager::instance.Get()) {
        // Both branches are wrapped as JSON values because the conditional needs one common type.
        out["state"] = gm->IsReadyForPlay()
                           ? nlohmann::json(GameStateManager::StateName(gm->currentState))
                           : nlohmann::json(nullptr);
        const std::int64_t now = GameManager::GetUnixTime();
        // A negative clock value is reported as null, so a client never takes it for a time.
        out["serverTime"] = now >= 0 ? nlohmann::json(now) : nlohmann::json(nullptr);
        if (gm->currentPD) {
            const PlayerData& pd = *gm->currentPD;
            const PlayerInventory& inv = pd.inventory();
            out["rolls"] = inv.rollsBalance();
            out["rides"] = inv.ridesBalance();
            out["money"] = inv.moneyBalance();
            out["board"] = pd.cBrd;
            out["location"] = pd.boardLocations();
            out["inJail"] = pd.ij;
            out["activeToken"] = pd.activeTok;
            out["tokens"] = inv.tokensOwned();
            out["titles"] = inv.TitlesArray();
            // Starting from an object makes a player without tiles read as {} and not null. An
            // entry "x" at level 2 becomes {"x": 2}.
            nlohmann::json tiles = nlohmann::json::object();
            for (const auto& [id, level] : inv.tilesOwned()) {
                tiles[id] = level;
            }
            out["tiles"] = tiles;
            // The inventory hands over text, which is parsed so that the rewards nest as JSON and
            // not as one quoted string. With exceptions off, unreadable text gives a discarded
            // value; that fails is_object() and ends as an empty array.
            const auto rewards = nlohmann::json::parse(inv.RewardsToJson(), nullptr, false);
            out["rewards"] = rewards.is_object() && rewards.contains("rwdsArr")
                                 ? rewards["rwdsArr"]
                                 : nlohmann::json::array();
            out["nextRollTimestamp"] = inv.rollRefillTimestamp();
            out["playerId"] = pd.playerId();
        }
    }
    if (const NavigationManager* nav = NavigationManager::instance.Get()) {
        out["viewStack"] = nav->StackNames();
        out["screen"] = NavigationManager::ScreenName(nav->currScreen);
    }
    // The board's music as the player hears it: what plays now, and what waits paused.
    if (engine::AudioSystem* audio = engine::AudioSystem::Current()) {
        nlohmann::json music = nlohmann::json::array();
        for (const engine::SoundController& voice : audio->Playing()) {
            if (voice.group() == "BGM") {
                music.push_back(voice.name());
            }
        }
        out["music"] = music;
        // The mixer's levels in decibels, as the account screen's switches set them.
        nlohmann::json levels = nlohmann::json::object();
        for (const char* parameter : {"bgm_volume", "sfx1_volume", "sfx2_volume"}) {
            float decibels = 0;
            // A parameter the mixer does not answer for is left out, so a missing key differs from
            // a level of 0 dB.
            if (audio->mixer().GetFloat(parameter, &decibels)) {
                levels[parameter] = decibels;
            }
        }
        out["mixer"] = levels;
    }
    // The videos playing now (file, frames shown, seconds into the pass) and the screen's
    // orientation, which the full-screen movie player turns.
    nlohmann::json videos = nlohmann::json::array();
    for (const engine::media::VideoPlayer* player : engine::media::VideoPlayer::All()) {
        if (player->isPlaying()) {
            // Only the file's name is reported, without its folder. The list of key and value
            // pairs becomes one JSON object per video.
            videos.push_back({{"file", player->url.filename().string()},
                              {"frames", player->framesShown()},
                              {"time", player->time()},
                              {"loop", player->isLooping}});
        }
    }
    out["videos"] = videos;
    // Without a movie player in the scene the orientation reads "portrait".
    const FullScreenMovie* movie = FullScreenMovie::instance.Get();
    out["orientation"] =
        movie != nullptr && movie->orientation == FullScreenMovie::Orientation::LANDSCAPE_LEFT
            ? "landscape-left"
            : "portrait";
    // The default JSON type keeps object keys sorted, so they come out alphabetically and not in
    // the order set above.
    return out.dump();
}
