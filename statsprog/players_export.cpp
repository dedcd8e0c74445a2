/*
 * Turns a league's careers into one JSON text. playersJson walks through allCareers and has
 * playerJson build an object for each, which in turn uses small helpers for ratings, amounts and
 * teams. The objects keep their keys in the order of insertion, so the order of the statements is
 * the order in the output.
 */
#include "statsprog/players_export.hpp"

#include "common/cp437.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace duv {

namespace {

using Json = nlohmann::ordered_json;

// A rating as the team file holds it: whole values as integers, others in their shortest form.
Json ratingJson(float v) {
    // The limit keeps the cast within the integer's range: 85.0 is written as 85.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e9f)
        return static_cast<long long>(v);
    // Widening a float directly would show its rounding: 7.3f becomes 7.300000190734863. Passing
    // through its shortest text gives the double 7.3 instead.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

Json ratingsJson(const Ratings& ratings) {
    Json a = Json::array();
    // Ratings count from 1 and the array from 0, so column c ends up at index c - 1.
    for (int c = 1; c <= ratingColumns; ++c)
        a.push_back(ratingJson(ratings[static_cast<std::size_t>(c)]));
    return a;
}

// An amount of a change: the shortest decimal that reads back as the same double.
Json amountJson(double v) {
    if (v == 0) return 0;
    if (v == std::trunc(v) && std::fabs(v) < 1e9) return static_cast<long long>(v);
    return v;
}

Json teamJson(const LeagueHistory& h, int team) {
    // A team number outside the league becomes null. Names are converted because JSON text must be
    // UTF-8, and dump throws on bytes that are not.
    if (team < 1 || team > h.league.teamCount) return nullptr;
    return cp437ToUtf8(h.league.teams[static_cast<std::size_t>(team - 1)].name);
}

Json playerJson(const LeagueHistory& h, const PlayerCareer& c) {
    const RegisteredPlayer& p = c.player;
    Json j;
    j["id"] = p.id;
    j["name"] = cp437ToUtf8(p.name);
    // A retired player has no present team; the teams he played for stand in his seasons.
    j["team"] = p.active() ? teamJson(h, p.team) : Json(nullptr);
    j["status"] = p.active() ? "active" : "retired";
    j["age"] = p.age;
    j["position"] = c.position;
    j["import"] = p.import;
    j["ratings"] = ratingsJson(c.ratings);
    if (p.draft) {
        Json d;
        d["season"] = p.draft->season;
        d["round"] = p.draft->round;
        d["pick"] = p.draft->pick;
        d["team"] = teamJson(h, p.draft->team);
        j["draft"] = std::move(d);
    } else {
        j["draft"] = nullptr;
    }
    // Made as an array from the start, so a player without seasons gets [] and not null.
    Json seasons = Json::array();
    for (const CareerSeason& cs : c.seasons) {
        Json s;
        s["season"] = cs.season;
        s["team"] = teamJson(h, cs.team);
        s["age"] = cs.age;
        s["ratings"] = ratingsJson(cs.ratings);
        Json changes = Json::array();
        for (const RatingChange& ch : cs.changes) {
            Json x;
            x["column"] = ch.column;
            x["change"] = amountJson(ch.change);
            x["age"] = amountJson(ch.age);
            x["play"] = amountJson(ch.play);
            x["luck"] = amountJson(ch.luck);
            x["limit"] = amountJson(ch.limit);
            changes.push_back(std::move(x));
        }
        s["changes"] = std::move(changes);
        seasons.push_back(std::move(s));
    }
    j["seasons"] = std::move(seasons);
    Json awards = Json::array();
    for (const PlayerAward& a : c.awards) {
        Json x;
        x["season"] = a.season;
        x["award"] = a.award;
        awards.push_back(std::move(x));
    }
    j["awards"] = std::move(awards);
    return j;
}

} // namespace

std::string playersJson(const LeagueHistory& h, int schemaVersion) {
    Json players = Json::array();
    for (const PlayerCareer& c : allCareers(h)) players.push_back(playerJson(h, c));
    Json j;
    j["schemaVersion"] = schemaVersion;
    j["league"] = cp437ToUtf8(h.league.name);
    j["players"] = std::move(players);
    // Indented by two blanks a level, with a newline to end the text.
    return j.dump(2) + "\n";
}

} // namespace duv
