#pragma once
// The game record of a finished game (season/game_record.hpp holds the format, and
// docs/game-record.md describes it field by field), built from the game log, the game state
// and the players' statistics.
#include "game/state/game_state.hpp"
#include "season/game_record.hpp"

#include <string>
#include <string_view>

namespace duv {

// Team totals of one side, computed from the plays and the players' statistics.
struct TeamTotals {
    int firstDowns = 0, firstDownsRushing = 0, firstDownsPassing = 0, firstDownsPenalty = 0;
    int plays = 0, totalYards = 0, passingYards = 0, rushingYards = 0;
    int sacks = 0, sackYardsLost = 0, fumblesLost = 0, interceptionsThrown = 0;
    int penalties = 0, penaltyYards = 0, punts = 0, puntYards = 0;
    int timeOfPossession = 0; // seconds
    int secondDownAttempts = 0, secondDownConversions = 0;
};
TeamTotals teamTotals(const Game& g, int side);

// The record of the finished game in g (its log made ready first). Its fingerprint is that of
// the game's STATS.DAT text, written or not, so a saved record and a batch one of the same game
// are the same; a caller that has made the STATS.DAT text's fingerprint already hands it in.
GameRecord buildGameRecord(Game& g, std::string_view statsFingerprintText = {});
// The same into `record`, its texts and lists refilled in the room they have.
void buildGameRecord(Game& g, GameRecord& record, std::string_view statsFingerprintText = {});
// Its text, as written to a file (gameRecordText of the record).
std::string gameRecordText(Game& g, std::string_view statsFingerprintText = {},
                           RecordLayout layout = RecordLayout::lines);

// "own 35", "opp 20": the ball's spot seen from side `side` (1 visitors, 2 home).
std::string spotText(int ballOn, int side);
// "11:02": seconds of the quarter gone, as the scoreboard clock shows them.
std::string recordClockText(int elapsed);

} // namespace duv
