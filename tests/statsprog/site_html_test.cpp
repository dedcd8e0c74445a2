// The table box of the site's pages: a region the keyboard reaches (it scrolls sideways on a
// phone), named by its caption's text.
#include "statsprog/site/html.hpp"

#include <gtest/gtest.h>

using namespace duv::site;

TEST(SiteHtml, ATablesBoxIsARegionNamedByItsCaptionsText) {
    Table t;
    t.caption = "<a href=\"team-S1.html\">TEAM1</a> said \"go\" &amp; won";
    t.headings = {"Week"};
    t.rows = {{TableCell{"1", false}}};
    const std::string html = render(t);
    EXPECT_EQ(html.rfind("<div class=\"wide\" role=\"region\" tabindex=\"0\" aria-label=\"TEAM1 "
                         "said &quot;go&quot; &amp; won\"><table>\n<caption>" +
                             t.caption + "</caption>",
                         0),
              0u)
        << html;
}
