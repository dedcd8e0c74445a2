// The web site of a small league in a real browser: every page loads from file:// in headless
// Chromium without a console message, lays out its tables and charts with a size and fits a
// 360 px wide screen without the page itself scrolling sideways or a word of a table split
// across lines (a game log row keeps to one line); every internal link leads to
// a page (and anchor) the site holds; tidy finds nothing to report. The browser and tidy tests
// are skipped, with a message, when the program is not installed (tools/ensure-deps.sh
// installs both when DUV_NEED_BROWSER=1, as ./test does).
#include "league/new_season.hpp"
#include "statsprog/site.hpp"

#include "tests/statsprog/site_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

using namespace duv;
using namespace duv::testing;
namespace fs = std::filesystem;

namespace {

// Bytes are read unchanged, and a file that can't be opened gives an empty string.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Looks through the PATH entries in order for a file this user may execute. An unset PATH counts
// as empty and finds nothing; empty entries are skipped.
bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string d; std::getline(dirs, d, ':');)
        if (!d.empty() && ::access((fs::path(d) / program).c_str(), X_OK) == 0) return true;
    return false;
}

std::string shellQuoted(const fs::path& p) {
    std::string s = "'";
    // A single quote can't be escaped inside single quotes, so the quoting is closed, an escaped
    // quote added and the quoting opened again: a'b becomes 'a'\''b'. URLs go through here too, as
    // a path keeps their text unchanged.
    for (char c : p.string()) s += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return s + "'";
}

// The fixture league's site with its schedule (the championship's record too), its team files
// and an archived season, written as `duvstats site` writes it.
struct BuiltSite {
    // Declared before root because the site is written into this league's directory.
    SiteFixture league;
    fs::path root;
    std::vector<std::string> pages; // relative paths of the HTML pages

    BuiltSite() {
        league.writeRecords();
        league.writeSchedule();
        league.writeArchive();
        league.writeTeamFiles();
        league.writeChampionshipRecord();
        root = league.dir.path / "site";
        writeSite(root, buildSite(league.dir.path, {}));
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.path().extension() == ".html")
                pages.push_back(fs::relative(e.path(), root).generic_string());
        std::sort(pages.begin(), pages.end());
    }
};

std::set<std::string> idsOf(const std::string& html) {
    std::set<std::string> ids;
    // The white space before id keeps attributes that merely end in id, such as data-id, from
    // matching.
    static const std::regex id(R"re(\sid="([^"]*)")re");
    for (std::sregex_iterator it(html.begin(), html.end(), id), end; it != end; ++it)
        ids.insert((*it)[1]);
    return ids;
}

// A page that loads each site page in frames of 360, 390 and 1280 px and writes what it
// measured into <pre id="result"> (read back through --dump-dom).
std::string harness(const std::vector<std::string>& pages) {
    std::string list;
    for (const std::string& p : pages) list += (list.empty() ? "\"site/" : ",\"site/") + p + "\"";
    return R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>harness</title></head>
<body><pre id="result">pending</pre><script>
const pages = [)" +
           list +
           R"(];
function box(e) { const b = e.getBoundingClientRect(); return [b.width, b.height]; }
// The words of table cells laid out on more than one line (split mid-word), a few shown.
function brokenWords(d) {
  const found = [];
  const walk = d.createTreeWalker(d.body, NodeFilter.SHOW_TEXT);
  for (let t; (t = walk.nextNode());) {
    if (!t.parentElement.closest('td, th')) continue;
    for (const m of t.data.matchAll(/\S+/g)) {
      const r = d.createRange();
      r.setStart(t, m.index); r.setEnd(t, m.index + m[0].length);
      const lines = new Set([...r.getClientRects()].filter(b => b.width > 0)
          .map(b => Math.round(b.top)));
      if (lines.size > 1) found.push(m[0]);
    }
  }
  return found.slice(0, 5).concat(found.length > 5 ? ['... ' + found.length] : []);
}
async function measure(url, width) {
  const f = document.createElement('iframe');
  f.style.width = width + 'px'; f.style.height = '700px'; f.style.border = '0';
  document.body.appendChild(f);
  await new Promise(r => { f.onload = r; f.src = url; });
  const d = f.contentDocument, r = {url, width};
  if (!d || !d.body || !d.title) { r.error = 'not loaded'; f.remove(); return r; }
  r.title = d.title;
  r.styled = getComputedStyle(d.body).maxWidth !== 'none';
  r.overflow = d.documentElement.scrollWidth - width;
  r.broken = brokenWords(d);
  r.logRows = [...d.querySelectorAll('table')]
      .filter(t => t.caption && t.caption.textContent.startsWith('Games of'))
      .flatMap(t => [...t.tBodies[0].rows].map(row => row.getBoundingClientRect().height /
          parseFloat(getComputedStyle(row.cells[0]).lineHeight)));
  r.navs = [...d.querySelectorAll('header nav')].map(n => [...box(n), n.scrollWidth - n.clientWidth]);
  r.tables = [...d.querySelectorAll('table')].map(t => [...box(t),
      t.querySelectorAll(':scope > caption').length, t.querySelectorAll('th').length]);
  r.svgs = [...d.querySelectorAll('svg')].map(s => [...box(s), s.querySelectorAll('rect').length,
      s.querySelectorAll('text').length]);
  f.remove();
  return r;
}
(async () => {
  const out = [];
  for (const p of pages) for (const w of [360, 390, 1280]) out.push(await measure(p, w));
  document.getElementById('result').textContent = JSON.stringify(out);
})();
</script></body></html>
)";
}

// axe-core's script as tools/ensure-deps.sh installs it for the test build.
const fs::path axeScript = fs::path(DUV_TESTS_DIR).parent_path() / ".cache" / "npm" /
                           "node_modules" / "axe-core" / "axe.min.js";

// A page that loads each of `pages` in a frame of 390 and of 1280 px (a table box scrolls only
// on the narrow one), runs axe-core inside it for the rules of WCAG 2 levels A and AA (colour
// contrast among them) and writes each page's violations into <pre id="result">: the rule, and
// the first few elements it found, with their HTML.
std::string axeHarness(const std::vector<std::string>& pages) {
    std::string list;
    for (const std::string& p : pages) list += (list.empty() ? "\"site/" : ",\"site/") + p + "\"";
    return R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>axe</title></head>
<body><pre id="result">pending</pre><script>
const pages = [)" +
           list + R"(];
const axeUrl = )" +
           "\"file://" + axeScript.string() + "\"" + R"(;
async function check(url, width) {
  const f = document.createElement('iframe');
  f.style.width = width + 'px'; f.style.height = '900px'; f.style.border = '0';
  document.body.appendChild(f);
  await new Promise(r => { f.onload = r; f.src = url; });
  const d = f.contentDocument, r = {url: url + ' at ' + width + ' px'};
  if (!d || !d.body) { r.error = 'not loaded'; f.remove(); return r; }
  const s = d.createElement('script');
  await new Promise(ok => { s.onload = ok; s.onerror = ok; s.src = axeUrl; d.head.appendChild(s); });
  if (!f.contentWindow.axe) { r.error = 'axe-core did not load'; f.remove(); return r; }
  const res = await f.contentWindow.axe.run(d, {runOnly: {type: 'tag',
      values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa']}, resultTypes: ['violations']});
  r.violations = res.violations.map(v => ({id: v.id, count: v.nodes.length,
      nodes: v.nodes.slice(0, 3).map(n => n.html.slice(0, 160) + ' ' + n.failureSummary.slice(0, 200))}));
  f.remove();
  return r;
}
(async () => {
  const out = [];
  for (const p of pages) for (const w of [390, 1280]) out.push(await check(p, w));
  document.getElementById('result').textContent = JSON.stringify(out);
})();
</script></body></html>
)";
}

std::string chromium(const fs::path& work, const std::string& what);

// Runs axe-core over `pages` of work/site and fails on each violation it reports.
void expectNoAccessibilityViolation(const fs::path& work, const std::vector<std::string>& pages) {
    { std::ofstream(work / "axe.html") << axeHarness(pages); }
    const fs::path dom = work / "axe-dom.html", log = work / "axe.log";
    const int status =
        std::system((chromium(work, "--allow-file-access-from-files --virtual-time-budget=120000 "
                                    "--dump-dom " +
                                        shellQuoted("file://" + (work / "axe.html").string())) +
                     " >" + shellQuoted(dom) + " 2>" + shellQuoted(log))
                        .c_str());
    ASSERT_EQ(status, 0) << readText(log);
    const std::string out = readText(dom);
    const std::size_t at = out.find("<pre id=\"result\">");
    ASSERT_NE(at, std::string::npos) << out;
    const std::size_t from = at + 17, to = out.find("</pre>", from);
    const nlohmann::json results =
        nlohmann::json::parse(out.substr(from, to - from), nullptr, false);
    ASSERT_TRUE(results.is_array()) << out.substr(from, to - from);
    ASSERT_EQ(results.size(), 2 * pages.size());
    for (const nlohmann::json& r : results) {
        SCOPED_TRACE(r.value("url", ""));
        ASSERT_FALSE(r.contains("error")) << r.dump();
        EXPECT_TRUE(r["violations"].empty()) << r["violations"].dump(1);
    }
}

// The first page of each kind among the site's `pages`: a kind is the file name less its
// team's, player's, game's or week's key ("team-S1.html" is a "team"), in its folder (the
// site's front page, a league's, a season's archive, the box scores).
std::vector<std::string> onePageOfEachKind(std::vector<std::string> pages) {
    std::sort(pages.begin(), pages.end());
    std::map<std::string, std::string> first;
    for (const std::string& p : pages) {
        const fs::path path(p);
        std::string name = path.stem().string();
        if (const std::size_t dash = name.find('-'); dash != std::string::npos) name.resize(dash);
        std::string where = path.parent_path().generic_string();
        if (const std::size_t slash = where.find('/'); slash != std::string::npos)
            where = where.substr(slash); // the league's folder left out
        else if (!where.empty())
            where = "league";
        first.emplace(where + ":" + name, p);
    }
    std::vector<std::string> kinds;
    for (const auto& [kind, page] : first) kinds.push_back(page);
    return kinds;
}

std::string chromium(const fs::path& work, const std::string& what) {
    // Each call gets a profile folder of its own under work, so no state carries over from one
    // browser run to another or from the user's own profile.
    fs::path profile = work / ("profile-" + std::to_string(std::rand()));
    fs::create_directories(profile);
    // After 100 seconds timeout ends a hanging browser and returns a non-zero status. The caller
    // quotes whatever it passes in what, since it goes into the shell command as it is.
    return "timeout 100 chromium --headless --no-sandbox --disable-gpu --disable-quic "
           "--no-first-run --disable-background-networking --disable-component-update "
           "--disable-sync --user-data-dir=" +
           shellQuoted(profile) + " " + what;
}

} // namespace

TEST(SiteLinks, EveryInternalLinkLeadsToAPageOfTheSite) {
    BuiltSite site;
    // Without a minimum, a site with few or no pages would pass the loop below with nothing
    // checked.
    ASSERT_GT(site.pages.size(), 10u);
    // The archived season's pages are among those checked.
    for (const char* archived : {"TEST/seasons/1/index.html", "TEST/seasons/1/games/game-0001.html",
                                 "TEST/seasons/1/player-S1-1.html"})
        EXPECT_TRUE(std::count(site.pages.begin(), site.pages.end(), archived)) << archived;
    static const std::regex ref(R"re((?:href|src)="([^"]*)")re");
    int links = 0;
    for (const std::string& page : site.pages) {
        const fs::path file = site.root / page;
        const std::string html = readText(file);
        for (std::sregex_iterator it(html.begin(), html.end(), ref), end; it != end; ++it) {
            const std::string target = (*it)[1];
            ++links;
            // A colon marks a scheme such as https: or mailto:, so the site may link only by
            // relative paths.
            ASSERT_EQ(target.find(':'), std::string::npos)
                << page << " links outside the site: " << target;
            const std::size_t hash = target.find('#');
            // Without a # the position is npos and substr returns the whole target.
            const std::string path = target.substr(0, hash);
            // A target that is just an anchor, such as #top, points into the page itself. Others
            // start from the page's folder: ../index.html in TEST/games/game-0001.html resolves to
            // TEST/index.html.
            const fs::path resolved =
                path.empty() ? file : (file.parent_path() / path).lexically_normal();
            // A relative path that starts with .. lies above the site's root, so a link to an
            // existing file outside the site fails as well.
            const std::string rel = fs::relative(resolved, site.root).generic_string();
            ASSERT_TRUE(rel.rfind("..", 0) != 0 && fs::is_regular_file(resolved))
                << page << ": " << target << " leads nowhere";
            if (hash != std::string::npos) {
                EXPECT_TRUE(idsOf(readText(resolved)).count(target.substr(hash + 1)))
                    << page << ": no anchor " << target;
            }
        }
    }
    // Guards against a pattern that no longer matches the markup, which would leave the loop with
    // nothing to check.
    EXPECT_GT(links, 100);
}

TEST(SiteLinks, EveryPageOpensWithTheNavigationBarOfItsSeason) {
    // The leagues on every page; on a league's pages its season's standings, schedule,
    // playoffs, leaders, teams, players and the league's history, records and hall of fame
    // (the league has an archived season), each leading to the page of
    // that same season (the links themselves are checked above).
    BuiltSite site;
    static const std::regex href(R"re(href="([^"#]*)(#[^"]*)?">([^<]*)</a>)re");
    for (const std::string& page : site.pages) {
        SCOPED_TRACE(page);
        const fs::path file = site.root / page;
        const std::string html = readText(file);
        const std::size_t header =
            html.find("<header>\n<nav class=\"site\" aria-label=\"Leagues\">");
        ASSERT_NE(header, std::string::npos);
        EXPECT_NE(html.find("\">DUV leagues</a>", header), std::string::npos);
        EXPECT_NE(html.find("\">TEST LEAGUE</a>", header), std::string::npos);
        const std::size_t bar = html.find("<nav class=\"league\"");
        if (page == "index.html") {
            EXPECT_EQ(bar, std::string::npos);
            continue;
        }
        ASSERT_NE(bar, std::string::npos);
        const std::string nav = html.substr(bar, html.find("</nav>", bar) - bar);
        const bool archived = page.rfind("TEST/seasons/1/", 0) == 0;
        const std::string season = archived ? "TEST/seasons/1/" : "TEST/";
        std::map<std::string, std::string> to; // link text: the page it leads to
        for (std::sregex_iterator it(nav.begin(), nav.end(), href), end; it != end; ++it)
            to[(*it)[3]] =
                fs::relative((file.parent_path() / (*it)[1].str()).lexically_normal(), site.root)
                    .generic_string() +
                (*it)[2].str();
        const std::map<std::string, std::string> expected{
            {"Standings", season + "index.html"},
            {"Scores", season + "championship.html"}, // the last scoreboard played
            {"Schedule", season + "schedule.html"},
            {"Playoffs", season + "playoffs.html"},
            {"Championship", season + "championship.html"},
            {"Leaders", season + "leaders.html"},
            {"Teams", season + "index.html#teams"},
            {"Players A&#8211;Z", season + "players.html"},
            {"History", "TEST/history.html"},
            {"Records", "TEST/records.html"},
            {"Hall of fame", "TEST/hall-of-fame.html"}};
        EXPECT_EQ(to.size(), expected.size()) << nav;
        for (const auto& [text, target] : expected) EXPECT_EQ(to[text], target) << text;
        // The bar marks the page's own place: a section's page (a week's or a playoff round's
        // scores under Scores), none for a team, a player or a game.
        static const std::map<std::string, std::string> own{{"index.html", "Standings"},
                                                            {"schedule.html", "Schedule"},
                                                            {"leaders.html", "Leaders"},
                                                            {"players.html", "Players A&#8211;Z"},
                                                            {"history.html", "History"},
                                                            {"records.html", "Records"},
                                                            {"hall-of-fame.html", "Hall of fame"},
                                                            {"playoffs.html", "Playoffs"},
                                                            {"championship.html", "Championship"},
                                                            {"week-1.html", "Scores"},
                                                            {"week-2.html", "Scores"},
                                                            {"week-3.html", "Scores"},
                                                            {"week-4.html", "Scores"},
                                                            {"week-5.html", "Scores"},
                                                            {"week-6.html", "Scores"},
                                                            {"round-2.html", "Scores"}};
        const auto it = own.find(file.filename().string());
        static const std::regex current(R"re(<a class="current" href="[^"]*">([^<]*)</a>)re");
        std::smatch m;
        const bool marked = std::regex_search(nav, m, current);
        EXPECT_EQ(marked, it != own.end()) << m[0];
        if (marked && it != own.end()) {
            EXPECT_EQ(m[1], it->second);
        }
        EXPECT_EQ(archived, nav.find("<li class=\"season\">Season 1</li>") != std::string::npos);
    }
}

TEST(SiteTidy, EveryPagePassesTidy) {
    if (!onPath("tidy"))
        GTEST_SKIP() << "tidy is not installed (DUV_NEED_BROWSER=1 "
                        "tools/ensure-deps.sh installs it): HTML not checked";
    BuiltSite site;
    for (const std::string& page : site.pages) {
        const fs::path report = site.league.dir.path / "tidy.txt";
        // The command's output and messages both go to the report, overwritten for each page. Tidy
        // returns 1 for warnings and 2 for errors, so a status of 0 rules out both.
        int status = std::system(("tidy -errors -quiet " + shellQuoted(site.root / page) + " >" +
                                  shellQuoted(report) + " 2>&1")
                                     .c_str());
        EXPECT_EQ(status, 0) << page << ":\n" << readText(report);
        EXPECT_EQ(readText(report), "") << page;
    }
}

TEST(SiteBrowser, EveryPageLoadsAndLaysOutItsTablesAndCharts) {
    if (!onPath("chromium") || !onPath("timeout"))
        GTEST_SKIP() << "chromium is not installed (DUV_NEED_BROWSER=1 tools/ensure-deps.sh "
                        "installs it): the site was not loaded in a browser";
    BuiltSite site;
    const fs::path work = site.league.dir.path;
    { std::ofstream(work / "harness.html") << harness(site.pages); }
    const fs::path dom = work / "dom.html", log = work / "chromium.log";
    int status =
        std::system((chromium(work, "--allow-file-access-from-files --enable-logging=stderr --v=0 "
                                    "--virtual-time-budget=60000 --dump-dom " +
                                        shellQuoted("file://" + (work / "harness.html").string())) +
                     " >" + shellQuoted(dom) + " 2>" + shellQuoted(log))
                        .c_str());
    ASSERT_EQ(status, 0) << readText(log);
    const std::string out = readText(dom);
    const std::size_t at = out.find("<pre id=\"result\">");
    ASSERT_NE(at, std::string::npos) << out;
    const std::size_t from = at + 17, to = out.find("</pre>", from);
    const nlohmann::json results =
        nlohmann::json::parse(out.substr(from, to - from), nullptr, false);
    ASSERT_TRUE(results.is_array()) << out.substr(from, to - from);
    ASSERT_EQ(results.size(), 3 * site.pages.size());

    // No page wrote to the console (script errors, refused resources, ...).
    std::istringstream lines(readText(log));
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.find(":CONSOLE"), std::string::npos) << line;

    for (const nlohmann::json& r : results) {
        const std::string url = r.value("url", "");
        SCOPED_TRACE(url + " at " + std::to_string(r.value("width", 0)) + " px");
        ASSERT_FALSE(r.contains("error")) << r.dump();
        EXPECT_TRUE(r.value("styled", false)) << "the stylesheet did not apply";
        EXPECT_LE(r.value("overflow", 0.0), 1.0) << "the page scrolls sideways";
        // No name split mid-word; a game log's rows one line each, on a phone too.
        EXPECT_TRUE(r["broken"].empty()) << "words split: " << r["broken"].dump();
        for (const auto& h : r["logRows"])
            EXPECT_LT(h.get<double>(), 1.9) << "a game log row wraps";
        // The navigation bar is laid out and wraps rather than running off the screen.
        ASSERT_GE(r["navs"].size(), url == "site/index.html" ? 1u : 2u);
        for (const auto& n : r["navs"]) {
            EXPECT_GT(n[1].get<double>(), 10);
            EXPECT_LE(n[0].get<double>(), r.value("width", 0) + 1.0);
            EXPECT_LE(n[2].get<double>(), 1.0) << "the navigation bar scrolls";
        }
        for (const auto& t : r["tables"]) {
            EXPECT_GT(t[0].get<double>(), 0);
            EXPECT_GT(t[1].get<double>(), 0);
            EXPECT_EQ(t[2].get<int>(), 1) << "a table without its caption";
            EXPECT_GT(t[3].get<int>(), 0) << "a table without header cells";
        }
        for (const auto& s : r["svgs"]) {
            EXPECT_GT(s[0].get<double>(), 100);
            EXPECT_GT(s[1].get<double>(), 50);
            EXPECT_GT(s[2].get<int>(), 2);
            EXPECT_GT(s[3].get<int>(), 2);
        }
        const bool index = url == "site/index.html";
        const bool box = url == "site/TEST/games/game-0001.html";
        if (index || box) {
            EXPECT_GE(r["tables"].size(), box ? 10u : 2u);
            EXPECT_GE(r["svgs"].size(), box ? 2u : 1u);
        }
    }

    // Screenshots of the index and a box score hold far more than a blank page's.
    auto shot = [&](const std::string& url, const std::string& name) {
        const fs::path png = work / name;
        std::system((chromium(work, "--window-size=1000,1600 --screenshot=" + shellQuoted(png) +
                                        " " + shellQuoted(url)) +
                     " >/dev/null 2>&1")
                        .c_str());
        std::error_code ec;
        return fs::file_size(png, ec);
    };
    const auto blank = shot("about:blank", "blank.png");
    ASSERT_GT(blank, 0u);
    EXPECT_GT(shot("file://" + (site.root / "index.html").string(), "index.png"), 4 * blank);
    EXPECT_GT(shot("file://" + (site.root / "TEST/games/game-0001.html").string(), "box.png"),
              4 * blank);

    // Screenshots for a person to look at, in the build folder: the index, a box score, a team
    // page and the bracket on a phone and on a desktop (site-screenshots/<page>-<width>.png).
    const fs::path shots = fs::path(DUV_BIN_DIR).parent_path() / "site-screenshots";
    fs::create_directories(shots);
    const std::pair<const char*, const char*> kinds[] = {{"index", "index.html"},
                                                         {"boxscore", "TEST/games/game-0001.html"},
                                                         {"team", "TEST/team-S1.html"},
                                                         {"bracket", "TEST/playoffs.html"}};
    for (const auto& [name, page] : kinds)
        for (const int width : {390, 1280}) {
            const fs::path png = shots / (std::string(name) + "-" + std::to_string(width) + ".png");
            fs::remove(png);
            std::system((chromium(work, "--hide-scrollbars --window-size=" + std::to_string(width) +
                                            ",1600 --screenshot=" + shellQuoted(png) + " " +
                                            shellQuoted("file://" + (site.root / page).string())) +
                         " >/dev/null 2>&1")
                            .c_str());
            std::error_code ec;
            EXPECT_GT(fs::file_size(png, ec), 2 * blank) << png;
        }
}

TEST(SiteAccessibility, OnePageOfEachKindHasNoWcagViolation) {
    if (!onPath("chromium") || !onPath("timeout"))
        GTEST_SKIP() << "chromium is not installed (DUV_NEED_BROWSER=1 tools/ensure-deps.sh "
                        "installs it): the site was not checked for accessibility";
    if (!fs::is_regular_file(axeScript))
        GTEST_SKIP() << "axe-core is not installed (DUV_NEED_BROWSER=1 tools/ensure-deps.sh "
                        "installs it in .cache/npm): the site was not checked for accessibility";
    BuiltSite site;
    const std::vector<std::string> kinds{
        "index.html",         "TEST/index.html",           "TEST/leaders.html",
        "TEST/schedule.html", "TEST/players.html",         "TEST/history.html",
        "TEST/team-S1.html",  "TEST/player-S1-1.html",     "TEST/games/game-0002.html",
        "TEST/playoffs.html", "TEST/championship.html",    "TEST/week-1.html",
        "TEST/round-2.html",  "TEST/seasons/1/index.html", "TEST/seasons/1/player-S1-1.html"};
    for (const std::string& k : kinds)
        ASSERT_TRUE(std::count(site.pages.begin(), site.pages.end(), k)) << k;
    expectNoAccessibilityViolation(site.league.dir.path, kinds);
}

// The shipped leagues in their chosen team colours, COASTAL turned to its second season: its
// draft, awards and records pages, and player pages with their ratings by season.
TEST(SiteAccessibility, TheShippedLeaguesAfterANewSeasonHaveNoWcagViolation) {
    if (!onPath("chromium") || !onPath("timeout"))
        GTEST_SKIP() << "chromium is not installed (DUV_NEED_BROWSER=1 tools/ensure-deps.sh "
                        "installs it): the site was not checked for accessibility";
    if (!fs::is_regular_file(axeScript))
        GTEST_SKIP() << "axe-core is not installed (DUV_NEED_BROWSER=1 tools/ensure-deps.sh "
                        "installs it in .cache/npm): the site was not checked for accessibility";
    TempDir dir("site-axe-shipped");
    for (const auto& entry : fs::directory_iterator(DUV_DATA_DIR))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), dir.path / entry.path().filename());
    NewSeasonOptions o;
    o.league = 2;
    o.seed = 5;
    o.force = true;
    o.schedule = false;
    std::ostringstream out, err;
    ASSERT_EQ(runNewSeason(dir.path, o, out, err), 0) << err.str();
    writeSite(dir.path / "site", buildSite(dir.path, {}));
    std::vector<std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(dir.path / "site"))
        if (e.path().extension() == ".html")
            all.push_back(fs::relative(e.path(), dir.path / "site").generic_string());
    const std::vector<std::string> pages = onePageOfEachKind(all);
    ASSERT_TRUE(std::count(pages.begin(), pages.end(), "COASTAL/draft.html"));
    expectNoAccessibilityViolation(dir.path, pages);
}
