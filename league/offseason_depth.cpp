/*
 * Turns a roster's ratings into its playing order, then names the kickers and returners by their
 * numbers in that order. rebuildDepthChart fills a DepthChart greedily, slot by slot and then
 * reserve by reserve: best proposes a player, take commits him, and the indexes gathered in
 * order() are used at the end to rewrite roster.players. Specialists are chosen after that
 * rewrite, because their numbers are 1-based places in the new order. The import budget lives in
 * the DepthChart and is spent only while the dressed places are being filled.
 */
#include "league/offseason_depth.hpp"

#include "common/rating_columns.hpp"
#include "game/lineups/lineups.hpp"
#include "league/offseason_development.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace duv {

namespace {

bool isImport(const RosterPlayer& p) {
    return p.ratings[rating::import] == 1;
}

bool returns(const RosterPlayer& p) {
    const std::string& c = p.firstPosition;
    return c == "RB" || c == "WR" || c == "SB" || c == "CB" || c == "DH";
}

// The order being made: who is placed, who is left, and the import budget of the dressed
// places.
class DepthChart {
  public:
    DepthChart(const Roster& roster, int dressed, int quota)
        : roster_(roster),
          dressed_(std::min<int>(dressed, static_cast<int>(roster.players.size()))), quota_(quota),
          left_(roster.players.size(), true) {}

    // The best player left that `fits`, by `value` (the first in roster order among equals),
    // honouring the import budget of the next place.
    std::optional<std::size_t> best(const std::function<bool(const RosterPlayer&)>& fits,
                                    const std::function<double(const RosterPlayer&)>& value) const {
        std::optional<std::size_t> chosen;
        for (std::size_t i = 0; i < left_.size(); ++i) {
            const RosterPlayer& p = roster_.players[i];
            if (!left_[i] || !fits(p) || !importAllowed(p)) continue;
            if (!chosen || value(p) > value(roster_.players[*chosen])) chosen = i;
        }
        return chosen;
    }
    void take(std::size_t i) {
        // The test must come before the push: order_.size() is then the 0-based place being
        // filled, so an import taken at index dressed_ or later costs no budget.
        if (static_cast<int>(order_.size()) < dressed_ && isImport(roster_.players[i])) ++imports_;
        order_.push_back(i);
        left_[i] = false;
    }
    bool anyLeft() const { return std::find(left_.begin(), left_.end(), true) != left_.end(); }
    std::size_t placed() const { return order_.size(); }
    // With no national left, an import takes a dressed place after all.
    void dropBudget() { budgetKept_ = false; }
    const std::vector<std::size_t>& order() const { return order_; }

  private:
    // With 2 imports taken and a quota of 2, a third is refused while order_.size() is below
    // dressed_ and accepted from then on; a national passes in every case.
    bool importAllowed(const RosterPlayer& p) const {
        return !budgetKept_ || !isImport(p) || static_cast<int>(order_.size()) >= dressed_ ||
               imports_ < quota_;
    }
    const Roster& roster_;
    int dressed_, quota_;
    int imports_ = 0;
    bool budgetKept_ = true;
    std::vector<bool> left_;
    std::vector<std::size_t> order_;
};

// A whole step in the second-position rating outweighs all the skills together, which add at most
// 0.99: a 3 with quality 0 gives 3.0 and beats a 2 with quality 1, at 2.99. The quality is still
// measured on the columns of the first position.
double secondValue(const RosterPlayer& p) {
    return p.ratings[rating::secondPosition] + skillQuality(p) * 0.99;
}

} // namespace

std::array<std::string, 25> startingCodes(const SlotCodes& slots, float formation) {
    std::array<std::string, 25> codes;
    const std::size_t k = static_cast<std::size_t>(formationColumn(formation));
    for (std::size_t s = 1; s <= 12; ++s) {
        codes[s] = slots[0][s];
        codes[s + 12] = slots[k][s];
    }
    return codes;
}

int dressedImports(const Roster& roster, int dressed) {
    int n = 0;
    for (int i = 0; i < dressed && i < static_cast<int>(roster.players.size()); ++i)
        n += isImport(roster.players[static_cast<std::size_t>(i)]) ? 1 : 0;
    return n;
}

void rebuildDepthChart(Roster& roster, const SlotCodes& slots, int dressed, int importQuota) {
    const std::array<std::string, 25> codes = startingCodes(slots, roster.formation);
    DepthChart chart(roster, dressed, importQuota);
    const auto any = [](const RosterPlayer&) { return true; };
    const auto first = [](const std::string& code) {
        return [code](const RosterPlayer& p) { return p.firstPosition == code; };
    };
    // The best left that fits; when only imports are left for a dressed place, one of them.
    auto place = [&](const std::function<bool(const RosterPlayer&)>& fits,
                     const std::function<double(const RosterPlayer&)>& value) {
        if (std::optional<std::size_t> i = chart.best(fits, value)) {
            chart.take(*i);
            return true;
        }
        return false;
    };
    // Places exactly one player whenever somebody is left. The first attempt fails only if
    // everyone left is an import and the budget is spent, so dropping the budget for good at that
    // point can keep no national out.
    auto placeAnyone = [&] {
        if (place(any, playerValue)) return;
        chart.dropBudget();
        place(any, playerValue);
    };

    // Each round adds exactly one player, so the one taken for slot s lands at index s - 1 of the
    // order. That is why a slot nobody matches must still be filled: skipping it would shift all
    // later starters by one.
    for (int s = 1; s <= 24 && chart.anyLeft(); ++s) {
        const std::string& code = codes[static_cast<std::size_t>(s)];
        if (place(first(code), playerValue)) continue;
        if (place([&code](const RosterPlayer& p) { return p.secondPosition == code; }, secondValue))
            continue;
        placeAnyone();
    }
    // The reserves the computer coach brings in first: by the code they cover.
    std::vector<std::string> reserveCodes = {"K", "P", "QB"};
    std::map<std::string, int> slotsOf;
    for (int s = 1; s <= 24; ++s) ++slotsOf[codes[static_cast<std::size_t>(s)]];
    for (int pass = 0; pass < 2; ++pass)
        for (int s = 1; s <= 24; ++s) {
            const std::string& code = codes[static_cast<std::size_t>(s)];
            const bool many = slotsOf[code] >= 2;
            // The first pass lets through the codes of two or more slots, the second those of one;
            // a code already listed, such as QB, keeps its earlier place.
            if (many != (pass == 0) || code.empty()) continue;
            if (std::find(reserveCodes.begin(), reserveCodes.end(), code) == reserveCodes.end())
                reserveCodes.push_back(code);
        }
    for (const std::string& code : reserveCodes) {
        if (!chart.anyLeft()) break;
        place(first(code), playerValue);
    }
    while (chart.anyLeft()) placeAnyone();

    std::vector<RosterPlayer> players;
    players.reserve(roster.players.size());
    // The order holds indexes into the old vector, so the players are copied out first and
    // roster.players is replaced only when the last index has been read.
    for (std::size_t i : chart.order()) players.push_back(roster.players[i]);
    roster.players = std::move(players);
    roster.specialists = chooseSpecialists(roster, dressed);
}

std::array<std::int16_t, specialistCount + 1> chooseSpecialists(const Roster& roster, int dressed) {
    const int n = static_cast<int>(roster.players.size());
    const int shown = std::min(dressed, n);
    auto at = [&](int number) -> const RosterPlayer& {
        return roster.players[static_cast<std::size_t>(number - 1)];
    };
    auto rating = [&](int number, int column) {
        return at(number).ratings[static_cast<std::size_t>(column)];
    };
    auto firstAt = [&](const char* code, int column) {
        // The search by code covers the whole roster, dressed or not; the fallback by column looks
        // only at the dressed players and keeps the lowest number on a tie.
        for (int i = 1; i <= n; ++i)
            if (at(i).firstPosition == code) return i;
        int chosen = 1;
        for (int i = 2; i <= shown; ++i)
            if (rating(i, column) > rating(chosen, column)) chosen = i;
        return chosen;
    };
    const int kicker = firstAt("K", rating::fieldGoal30to39);
    const int punter = firstAt("P", rating::punting);
    const int kickOff =
        rating(punter, rating::kickoff) > rating(kicker, rating::kickoff) ? punter : kicker;
    // The two best dressed reserves by (column, longest): returners first, then anyone.
    auto returners = [&](int column, int longest) {
        std::vector<int> chosen;
        // The second round adds to what the first chose: if player 30 is the only dressed reserve
        // with a returning position, he stays first and the best of the others comes second, even
        // with a higher column.
        for (bool returnersOnly : {true, false}) {
            std::vector<int> candidates;
            for (int i = 25; i <= shown; ++i) {
                if (i == kicker || i == punter) continue;
                if (std::find(chosen.begin(), chosen.end(), i) != chosen.end()) continue;
                if (returnersOnly && !returns(at(i))) continue;
                candidates.push_back(i);
            }
            std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) {
                if (rating(a, column) != rating(b, column))
                    return rating(a, column) > rating(b, column);
                return rating(a, longest) > rating(b, longest);
            });
            for (int i : candidates)
                if (chosen.size() < 2) chosen.push_back(i);
        }
        while (chosen.size() < 2) chosen.push_back(std::min(2, n));
        return chosen;
    };
    const std::vector<int> kickoffReturners =
        returners(rating::kickoffReturn, rating::longestKickoffReturn);
    const std::vector<int> puntReturners = returners(rating::puntReturn, rating::longestPuntReturn);
    return {0,
            static_cast<std::int16_t>(kickOff),
            static_cast<std::int16_t>(punter),
            static_cast<std::int16_t>(kicker),
            static_cast<std::int16_t>(kickoffReturners[0]),
            static_cast<std::int16_t>(kickoffReturners[1]),
            static_cast<std::int16_t>(puntReturners[0]),
            static_cast<std::int16_t>(puntReturners[1])};
}

} // namespace duv
