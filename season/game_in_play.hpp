#pragma once
// The marker of a scheduled game being played in the terminal. `duv next` makes
// <LEAGUE FILE STEM>.PLAYING in the league directory, under the league's lock, before it lets
// go of the lock for the game, holds an advisory lock (flock) on it while the game is played,
// and removes it once the game is folded (still under the league's lock), or left unsaved, or
// refused. A program
// that must not change the season under a game in play (new-season) reads it under the
// league's lock. A marker nobody holds was left by a `duv next` that was killed: no game is in
// play then, and the next `duv next` of the league replaces it.
#include <filesystem>
#include <optional>
#include <string>

namespace duv {

// "MAPLE.PLAYING" for MAPLE.LGE.
std::string gameInPlayFileName(const std::string& leagueFileName);

// What the marker says: the league file, the process playing and the game
// ("Week 3: GULLHAVEN at QUILLMOUTH", "SEMI-FINAL EAST: A at B").
struct GameInPlay {
    std::string leagueFileName;
    long pid = 0;
    std::string game;
};

// The scheduled game of league file `leagueFileName` being played now, or none.
std::optional<GameInPlay> scheduledGameInPlay(const std::filesystem::path& dir,
                                              const std::string& leagueFileName);
// The same for any league of the directory (the first marker held, by name).
std::optional<GameInPlay> scheduledGameInPlay(const std::filesystem::path& dir);

// The marker while a game is in play; removed (and released) by the destructor.
class GameInPlayMarker {
  public:
    // Makes the marker for `game` of league file `leagueFileName` and holds it. The caller
    // holds the league's lock. Nullopt with `error` set when it cannot be made, or when another
    // program is playing a game of the league (then `playing` says which).
    static std::optional<GameInPlayMarker> begin(const std::filesystem::path& dir,
                                                 const std::string& leagueFileName,
                                                 const std::string& game, std::string& error,
                                                 std::optional<GameInPlay>& playing);
    GameInPlayMarker(GameInPlayMarker&& other) noexcept;
    GameInPlayMarker& operator=(GameInPlayMarker&& other) noexcept;
    GameInPlayMarker(const GameInPlayMarker&) = delete;
    GameInPlayMarker& operator=(const GameInPlayMarker&) = delete;
    ~GameInPlayMarker();

  private:
    GameInPlayMarker(int fd, std::filesystem::path path);
    void release() noexcept;
    int fd_ = -1;
    std::filesystem::path path_;
};

} // namespace duv
