#pragma once
// A test game for the kicking code: the synthetic teams of TestGame, a keyboard that keeps a
// copy of the screen each time a key is read (so the messages of every pause and prompt can
// be checked), and helpers that give the kickers and returners fixed yardages.
#include "common/errors.hpp"
#include "common/statcolumns.hpp"
#include "tests/support/test_game.hpp"

#include <deque>
#include <string>
#include <vector>

namespace duv::testing {

// Answers each key request from a queue (a blank when the queue is empty, for the
// "Press Any Key" pauses) and records the screen as it stood when the key was asked for.
class SnapshotKeyboard final : public Keyboard {
  public:
    explicit SnapshotKeyboard(Screen& screen) : screen_(screen) {}
    int getKey() override {
        shots.push_back(screen_);
        if (shots.size() > 200) throw EndOfInput{}; // a prompt that never accepts its key
        if (keys_.empty()) return ' ';
        int k = keys_.front();
        keys_.pop_front();
        return k;
    }
    void type(std::string_view keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
    std::size_t remaining() const { return keys_.size(); }
    std::vector<Screen> shots;

  private:
    Screen& screen_;
    std::deque<int> keys_;
};

// The gainTable columns the helpers fill, one set per side (columns the tests do not
// otherwise need).
inline int kickColumn(int s) {
    return 70 + s;
}
inline int kickReturnColumn(int s) {
    return 72 + s;
}
inline int puntColumn(int s) {
    return 74 + s;
}
inline int puntReturnColumn(int s) {
    return 76 + s;
}

// pick(n) of this draw gives v.
inline float pickDraw(int v, int n) {
    return (static_cast<float>(v) - 0.5f) / static_cast<float>(n);
}
// The clock's draw at the start of a kick (29 seconds).
constexpr float clockDraw = 0.5f;
// A draw that triggers none of the rare outcomes (boomers, shanks, breakaways).
constexpr float plain = 0.5f;

struct KickGame {
    TestGame base;
    SnapshotKeyboard kb{base.hp.screen};
    Game g{Platform{base.hp.screen, kb, base.hp.scripted, base.hp.speaker, base.hp.printer,
                    base.hp.launcher, base.hp.dir}};

    // Player numbers of TestGame's specialists (the same on both sides).
    static constexpr int koKicker = 25, punter = 26, placeKicker = 27, koReturner1 = 28,
                         koReturner2 = 29, puntReturner1 = 30, puntReturner2 = 31;

    KickGame() {
        static_cast<GameState&>(g) = base.g;
        g.tables = base.g.tables;
        g.quarter = 1;
        g.quarterElapsed = 100;
        g.computerRole = 4;
        g.down = 1;
        g.yardsToGo = 10;
    }

    void draws(std::initializer_list<float> rs) { base.hp.scripted.push(rs); }
    std::size_t drawsLeft() const { return base.hp.scripted.remaining(); }
    void keys(std::string_view k) { kb.type(k); }
    const Screen& screen() const { return base.hp.screen; }
    std::string row(int r) const { return base.hp.screen.rowTrimmed(r); }
    // Row r of the screen as it was at the i-th key request.
    std::string shot(std::size_t i, int r) const {
        return i < kb.shots.size() ? kb.shots[i].rowTrimmed(r)
                                   : "<no key request " + std::to_string(i) + ">";
    }

    void fillColumn(int column, int yards) {
        for (int b = 1; b <= 10; ++b) g.tables.gainTable[column][b] = static_cast<i16>(yards);
    }
    void setPossession(int side, int ballOn) {
        g.possession = static_cast<float>(side);
        g.ballOn = static_cast<i16>(ballOn);
        updateYardsToGoal(g);
    }
    // Every kick-off of side s goes `yards`.
    void kickoffLength(int s, int yards) {
        g.side(s).ratings[koKicker][34] = static_cast<float>(kickColumn(s));
        fillColumn(kickColumn(s), yards);
    }
    // Every kick-off return of side s goes `yards`, at most `longest`.
    void kickoffReturn(int s, int yards, int longest = 100) {
        for (int p : {koReturner1, koReturner2}) {
            g.side(s).ratings[p][20] = static_cast<float>(kickReturnColumn(s));
            g.side(s).ratings[p][21] = static_cast<float>(longest);
        }
        fillColumn(kickReturnColumn(s), yards);
    }
    void puntLength(int s, int yards) {
        g.side(s).ratings[punter][33] = static_cast<float>(puntColumn(s));
        fillColumn(puntColumn(s), yards);
    }
    void puntReturn(int s, int yards, int longest = 100) {
        for (int p : {puntReturner1, puntReturner2}) {
            g.side(s).ratings[p][22] = static_cast<float>(puntReturnColumn(s));
            g.side(s).ratings[p][23] = static_cast<float>(longest);
        }
        fillColumn(puntReturnColumn(s), yards);
    }
    int stat(int s, int player, int column) const { return g.side(s).gameStats[player][column]; }
};

} // namespace duv::testing
