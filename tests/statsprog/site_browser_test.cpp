// The web site of a small league in a real browser: every page loads from file:// in headless
// Chromium without a console message, lays out its tables and charts with a size and fits a
// 360 px wide screen without the page itself scrolling sideways or a word of a table split
// across lines (a game log row keeps to one line); every internal link leads to
// a page (and anchor) the site holds; tidy finds nothing to report; axe-core finds no WCAG 2 A
// or AA violation in one page of each kind; screenshots of the main pages are written to the
// build folder. The browser and tidy tests are skipped, with a message, when the program is not
// installed (tools/ensure-deps.sh installs both, and axe-core, when DUV_NEED_BROWSER=1, as
// ./test does).
#include "league/new_season.hpp"
#include "season/awards.hpp"
#include "statsprog/site.hpp"

#include "tests/statsprog/site_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string d; std::getline(dirs, d, ':');)
        if (!d.empty() && ::access((fs::path(d) / program).c_str(), X_OK) == 0) return true;
    return false;
}

std::string shellQuoted(const fs::path& p) {
    std::string s = "'";
    for (char c : p.string()) s += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return s + "'";
}

// The fixture league's site with its schedule and an archived season, written as `duvstats
// site` writes it.
struct BuiltSite {
    SiteFixture league;
    fs::path root;
    std::vector<std::string> pages; // relative paths of the HTML pages

    // withAwards: the archived season's awards too, and so the league's awards page.
    explicit BuiltSite(bool withAwards = false) {
        league.writeRecords();
        league.writeSchedule();
        league.writeArchive();
        if (withAwards) {
            SeasonAwards a;
            a.leagueFile = "TEST.LGE";
            a.season = 1;
            a.winners = {
                {Award::outstandingPlayer, 2, 1, "RB", 600, AwardUnit::points, "Runner One"},
                {Award::allLeague, 2, 1, "RB", 600, AwardUnit::points, "Runner One"}};
            league.dir.write("HISTORY/TEST-1/" + std::string(awardsFileName), awardsText(a));
        }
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

std::string chromium(const fs::path& work, const std::string& what) {
    fs::path profile = work / ("profile-" + std::to_string(std::rand()));
    fs::create_directories(profile);
    return "timeout 100 chromium --headless --no-sandbox --disable-gpu --disable-quic "
           "--no-first-run --disable-background-networking --disable-component-update "
           "--disable-sync --user-data-dir=" +
           shellQuoted(profile) + " " + what;
}

// The accessibility engine tools/ensure-deps.sh installs with npm (DUV_NEED_BROWSER=1).
fs::path axeScript() {
    return fs::path(DUV_TESTS_DIR).parent_path() / "tools/axe/node_modules/axe-core/axe.min.js";
}

// What kind of page a site path is: its file name less the team's, player's or game's key
// ("TEST/team-BRAMBLEF.html" and "TEST/seasons/1/team-GLIMMERT.html" are both "team"), the
// site's own front page apart from a league's.
std::string pageKind(const std::string& page) {
    static const std::regex key(R"re(-[A-Z0-9][A-Za-z0-9-]*\.html$)re");
    const std::string name = fs::path(page).filename().string();
    return (page.find('/') == std::string::npos ? "site " : "") +
           std::regex_replace(name, key, std::string());
}

// The first page of each kind, the current season's before an archived one's.
std::vector<std::string> onePageOfEachKind(std::vector<std::string> pages) {
    std::stable_partition(pages.begin(), pages.end(), [](const std::string& p) {
        return p.find("/seasons/") == std::string::npos;
    });
    std::set<std::string> seen;
    std::vector<std::string> chosen;
    for (const std::string& p : pages)
        if (seen.insert(pageKind(p)).second) chosen.push_back(p);
    return chosen;
}

// A page that loads each given site page in a frame of 390 and of 1280 px, runs axe-core
// inside it with the WCAG 2.0 and 2.1 A and AA rules (colour contrast among them) and writes
// what it found into <pre id="result">, as the layout harness does.
std::string axeHarness(const std::vector<std::string>& pages, const fs::path& axe) {
    std::string list;
    for (const std::string& p : pages) list += (list.empty() ? "\"site/" : ",\"site/") + p + "\"";
    return R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>axe harness</title></head>
<body><pre id="result">pending</pre><script>
const pages = [)" +
           list + R"(], axeUrl = ")" + "file://" + axe.string() +
           R"(";
async function check(url, width) {
  const f = document.createElement('iframe');
  f.style.width = width + 'px'; f.style.height = '700px'; f.style.border = '0';
  document.body.appendChild(f);
  await new Promise(r => { f.onload = r; f.src = url; });
  const d = f.contentDocument, r = {url, width};
  if (!d || !d.body) { r.error = 'not loaded'; f.remove(); return r; }
  // The whole page in view, so that the contrast of every line is measured.
  f.style.height = d.documentElement.scrollHeight + 'px';
  const s = d.createElement('script');
  const loaded = await new Promise(ok => { s.onload = () => ok(true); s.onerror = () => ok(false);
      s.src = axeUrl; d.head.appendChild(s); });
  if (!loaded || !f.contentWindow.axe) { r.error = 'axe-core did not load'; f.remove(); return r; }
  const res = await f.contentWindow.axe.run(d, {runOnly: {type: 'tag',
      values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']}});
  r.violations = res.violations.map(v => ({rule: v.id, help: v.help, nodes: v.nodes.map(n =>
      ({target: n.target.join(' '), html: n.html.slice(0, 200),
        why: (n.failureSummary || '').split('\n').slice(1).join(' ').trim()}))}));
  // Text whose contrast the engine could not measure, outside the charts (their SVG text has
  // no CSS background to measure against).
  r.unmeasured = res.incomplete.filter(v => v.id === 'color-contrast').flatMap(v => v.nodes)
      .filter(n => !(d.querySelector(n.target[0]) || d.body).closest('svg'))
      .map(n => n.target.join(' ') + '  ' + n.html.slice(0, 200));
  r.ran = [...res.passes, ...res.violations, ...res.incomplete].map(v => v.id);
  f.remove();
  return r;
}
(async () => {
  const out = [];
  for (const p of pages) for (const w of [390, 1280]) {
    try { out.push(await check(p, w)); } catch (e) { out.push({url: p, width: w, error: String(e)}); }
  }
  document.getElementById('result').textContent = JSON.stringify(out);
})();
</script></body></html>
)";
}

// Runs a harness page in headless Chromium and returns what it wrote into <pre id="result">.
nlohmann::json runHarness(const fs::path& work, const std::string& name, const std::string& html) {
    { std::ofstream(work / name) << html; }
    const fs::path dom = work / (name + ".dom"), log = work / (name + ".log");
    const int status =
        std::system((chromium(work, "--allow-file-access-from-files --virtual-time-budget=60000 "
                                    "--dump-dom " +
                                        shellQuoted("file://" + (work / name).string())) +
                     " >" + shellQuoted(dom) + " 2>" + shellQuoted(log))
                        .c_str());
    EXPECT_EQ(status, 0) << readText(log);
    const std::string out = readText(dom);
    const std::size_t at = out.find("<pre id=\"result\">");
    if (at == std::string::npos) {
        ADD_FAILURE() << "no result from " << name << ":\n" << out << readText(log);
        return nlohmann::json();
    }
    const std::size_t from = at + 17, to = out.find("</pre>", from);
    // The DOM is written as HTML: the text of <pre> has its <, > and & escaped.
    std::string text = out.substr(from, to - from);
    for (const auto& [entity, c] :
         {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
        for (std::size_t i = 0; (i = text.find(entity, i)) != std::string::npos; i += c.size())
            text.replace(i, entity.size(), c);
    return nlohmann::json::parse(text, nullptr, false);
}

} // namespace

TEST(SiteLinks, EveryInternalLinkLeadsToAPageOfTheSite) {
    BuiltSite site;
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
            ASSERT_EQ(target.find(':'), std::string::npos)
                << page << " links outside the site: " << target;
            const std::size_t hash = target.find('#');
            const std::string path = target.substr(0, hash);
            const fs::path resolved =
                path.empty() ? file : (file.parent_path() / path).lexically_normal();
            const std::string rel = fs::relative(resolved, site.root).generic_string();
            ASSERT_TRUE(rel.rfind("..", 0) != 0 && fs::is_regular_file(resolved))
                << page << ": " << target << " leads nowhere";
            if (hash != std::string::npos) {
                EXPECT_TRUE(idsOf(readText(resolved)).count(target.substr(hash + 1)))
                    << page << ": no anchor " << target;
            }
        }
    }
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
            {"Schedule", season + "schedule.html"},
            {"Playoffs", season + "schedule.html#playoffs"},
            {"Leaders", season + "leaders.html"},
            {"Teams", season + "index.html#teams"},
            {"Players A&#8211;Z", season + "players.html"},
            {"History", "TEST/history.html"},
            {"Records", "TEST/records.html"},
            {"Hall of fame", "TEST/hall-of-fame.html"}};
        EXPECT_EQ(to.size(), expected.size()) << nav;
        for (const auto& [text, target] : expected) EXPECT_EQ(to[text], target) << text;
        // The bar marks the page's own place: a section's page, none for a team, a player or
        // a game.
        static const std::map<std::string, std::string> own{
            {"index.html", "Standings"},          {"schedule.html", "Schedule"},
            {"leaders.html", "Leaders"},          {"players.html", "Players A&#8211;Z"},
            {"history.html", "History"},          {"records.html", "Records"},
            {"hall-of-fame.html", "Hall of fame"}};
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
}

namespace {

// Runs axe-core over the given pages of work/site and fails on each violation it reports.
void expectNoAccessibilityViolation(const fs::path& work, const std::vector<std::string>& pages) {
    const nlohmann::json results = runHarness(work, "axe.html", axeHarness(pages, axeScript()));
    ASSERT_TRUE(results.is_array());
    ASSERT_EQ(results.size(), 2 * pages.size());
    for (const nlohmann::json& r : results) {
        const std::string where =
            r.value("url", "") + " at " + std::to_string(r.value("width", 0)) + " px";
        SCOPED_TRACE(where);
        ASSERT_FALSE(r.contains("error")) << r.dump();
        // The engine ran its rules, colour contrast among them.
        const auto& ran = r["ran"];
        EXPECT_GT(ran.size(), 10u);
        EXPECT_NE(std::find(ran.begin(), ran.end(), "color-contrast"), ran.end());
        for (const auto& v : r["violations"]) {
            std::string nodes;
            int shown = 0;
            for (const auto& n : v["nodes"]) {
                if (++shown > 8) {
                    nodes += "\n    ... " + std::to_string(v["nodes"].size()) + " nodes in all";
                    break;
                }
                nodes += "\n    " + n.value("target", "") + "  " + n.value("html", "") +
                         "\n      " + n.value("why", "");
            }
            ADD_FAILURE() << v.value("rule", "") << " on " << where << ": " << v.value("help", "")
                          << nodes;
        }
        // At 1280 px every table is in view: the contrast of all their text is measured (on a
        // phone the columns scrolled out of a table's box are not, they are the same cells).
        if (r.value("width", 0) == 1280) {
            EXPECT_TRUE(r["unmeasured"].empty())
                << "colour contrast not measured: " << r["unmeasured"].dump(1);
        }
    }
}

#define SKIP_WITHOUT_AXE()                                                                         \
    if (!onPath("chromium") || !onPath("timeout"))                                                 \
        GTEST_SKIP() << "chromium is not installed (DUV_NEED_BROWSER=1 tools/ensure-deps.sh "      \
                        "installs it): the site was not checked for accessibility";                \
    ASSERT_TRUE(fs::is_regular_file(axeScript()))                                                  \
        << axeScript() << " is missing: DUV_NEED_BROWSER=1 tools/ensure-deps.sh installs axe-core"

} // namespace

TEST(SiteBrowser, OnePageOfEachKindHasNoAccessibilityViolation) {
    SKIP_WITHOUT_AXE();
    const BuiltSite site(true);
    const std::vector<std::string> pages = onePageOfEachKind(site.pages);
    std::set<std::string> kinds;
    for (const std::string& p : pages) kinds.insert(pageKind(p));
    for (const char* kind : {"site index.html", "index.html", "schedule.html", "leaders.html",
                             "team", "player", "game", "history.html", "players.html",
                             "records.html", "hall-of-fame.html", "awards.html"})
        EXPECT_TRUE(kinds.count(kind)) << "no page of the kind " << kind;
    expectNoAccessibilityViolation(site.league.dir.path, pages);
}

TEST(SiteBrowser, TheShippedLeaguesAfterANewSeasonHaveNoAccessibilityViolation) {
    // The shipped leagues in their chosen team colours, COASTAL turned to its second season:
    // its draft page, and player pages with their ratings by season.
    SKIP_WITHOUT_AXE();
    TempDir dir("site-axe-shipped");
    for (const auto& entry : fs::directory_iterator(DUV_DATA_DIR))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), dir.path / entry.path().filename());
    NewSeasonOptions o;
    o.league = 2;
    o.seed = 5;
    o.force = true;
    std::ostringstream out, err;
    ASSERT_EQ(runNewSeason(dir.path, o, out, err), 0) << err.str();
    writeSite(dir.path / "site", buildSite(dir.path, {}));
    std::vector<std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(dir.path / "site"))
        if (e.path().extension() == ".html")
            all.push_back(fs::relative(e.path(), dir.path / "site").generic_string());
    std::sort(all.begin(), all.end());
    const std::vector<std::string> pages = onePageOfEachKind(all);
    ASSERT_TRUE(std::count(pages.begin(), pages.end(), "COASTAL/draft.html"));
    expectNoAccessibilityViolation(dir.path, pages);
}

TEST(SiteBrowser, ScreenshotsOfTheMainPagesAtPhoneAndDesktopWidths) {
    // For a person to look at: the index, a box score, a team page and the playoffs (the page
    // the navigation bar's "Playoffs" leads to) at 390 and 1280 px, in the build folder's
    // site-screenshots/. Each page is laid out in a frame of that width, as the layout checks
    // do (a headless window is never narrower than 500 px), and shows far more than a blank one.
    if (!onPath("chromium") || !onPath("timeout"))
        GTEST_SKIP() << "chromium is not installed (DUV_NEED_BROWSER=1 tools/ensure-deps.sh "
                        "installs it): no screenshots taken";
    const BuiltSite site(true);
    const fs::path work = site.league.dir.path;
    const fs::path out = fs::path(DUV_BIN_DIR).parent_path() / "site-screenshots";
    fs::create_directories(out);
    std::smatch m;
    const std::string league = readText(site.root / "TEST/index.html");
    ASSERT_TRUE(std::regex_search(league, m, std::regex(R"re(href="([^"]*)">Playoffs</a>)re")));
    const std::string playoffs = "TEST/" + m[1].str();
    auto shot = [&](const std::string& page, int width, const fs::path& png) {
        const int height = width < 1000 ? 1800 : 1400;
        const fs::path wrapper = work / "shot.html";
        std::ofstream(wrapper)
            << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>shot</title><style>"
               "html, body { margin: 0; } iframe { display: block; border: 0; width: "
            << width << "px; height: " << height << "px; }</style></head><body>"
            << (page.empty()
                    ? std::string()
                    : "<iframe src=\"file://" + (site.root / page).string() + "\"></iframe>")
            << "</body></html>\n";
        fs::remove(png);
        std::system((chromium(work, "--hide-scrollbars --virtual-time-budget=10000 --window-size=" +
                                        std::to_string(width) + "," + std::to_string(height) +
                                        " --screenshot=" + shellQuoted(png) + " " +
                                        shellQuoted("file://" + wrapper.string())) +
                     " >/dev/null 2>&1")
                        .c_str());
        std::error_code ec;
        const auto size = fs::file_size(png, ec);
        return ec ? 0 : size;
    };
    for (const int width : {390, 1280}) {
        SCOPED_TRACE(std::to_string(width) + " px");
        const auto blank = shot("", width, work / "blank.png");
        ASSERT_GT(blank, 0u);
        for (const auto& [name, page] : {std::pair<std::string, std::string>{"index", "index.html"},
                                         {"boxscore", "TEST/games/game-0002.html"},
                                         {"team", "TEST/team-S1.html"},
                                         {"playoffs", playoffs}}) {
            const fs::path png = out / (name + "-" + std::to_string(width) + ".png");
            EXPECT_GT(shot(page, width, png), 4 * blank) << png;
        }
    }
}
