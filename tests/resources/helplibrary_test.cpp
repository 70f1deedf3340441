// The help library format and the program's own library GOLF.HLP: every
// panel the program and its help tables name is there, every link leads to
// a panel, and broken files are refused with the line that is wrong.
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/window/pmhelplib.h"

namespace
{

// Reads in binary, so line ends come through as they are in the file. A file that cannot be opened
// gives an empty string, which ParseHelpLibrary refuses with "no panels".
std::string ReadWhole(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(HelpLibraryFormat, ParsesPanelsParagraphsListsAndLinks)
{
    // One text for many forms at once: a note before the first panel, indented continuation lines,
    // an unindented line after a list item, a carriage return before one newline, and extra blanks
    // before a title.
    const std::string text = "# a note\n"
                             ":panel 7 First topic\n"
                             "One paragraph\n"
                             "  over two lines.\n"
                             "\n"
                             "- an item\n"
                             "  continued\n"
                             "- see [[9 the second]] & more\n"
                             "After the list.\r\n"
                             ":panel 9   Second <topic>\n"
                             "Back to [[7 the first]].\n";
    HelpLibrary library;
    std::string error;
    ASSERT_TRUE(ParseHelpLibrary(text, library, error)) << error;
    ASSERT_EQ(library.panels.size(), 2u);

    const HelpPanel &first = library.panels[0];
    EXPECT_EQ(first.id, 7);
    EXPECT_EQ(first.title, "First topic");
    ASSERT_EQ(first.blocks.size(), 3u);
    EXPECT_FALSE(first.blocks[0].listItem);
    // The lines of a block are joined by one space and lose their indentation.
    EXPECT_EQ(first.blocks[0].text, "One paragraph over two lines.");
    EXPECT_TRUE(first.blocks[1].listItem);
    EXPECT_EQ(first.blocks[1].text, "an item continued");
    // A list item goes on until an empty line or the next item.
    EXPECT_TRUE(first.blocks[2].listItem);
    // The link keeps its brackets in the block; taking it apart is left to HelpPanelLinks and the
    // two renderers. The carriage return is gone.
    EXPECT_EQ(first.blocks[2].text, "see [[9 the second]] & more After the list.");
    EXPECT_EQ(HelpPanelLinks(first), std::vector<USHORT>{9});

    const HelpPanel *second = FindHelpPanel(library, 9);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->title, "Second <topic>");
    EXPECT_EQ(FindHelpPanel(library, 8), nullptr);
}

TEST(HelpLibraryFormat, HtmlHasTheTitleListsEscapesAndWorkingLinks)
{
    HelpLibrary library;
    std::string error;
    ASSERT_TRUE(ParseHelpLibrary(":panel 1 Fish & <Chips>\n"
                                 "- to [[2 two]]\n"
                                 "- to [[3 nowhere]]\n"
                                 "\n"
                                 "Plain.\n"
                                 ":panel 2 Two\n"
                                 "x\n",
                                 library, error))
        << error;
    // Panel 3 does not exist, so its link shrinks to its words; HelpPanelHtml is handed the whole
    // library and can look the target up. The two items share one list, which the empty line ends.
    EXPECT_EQ(HelpPanelHtml(library, library.panels[0]), "<h2>Fish &amp; &lt;Chips&gt;</h2>\n"
                                                         "<ul>\n"
                                                         "<li>to <a href=\"panel:2\">two</a></li>\n"
                                                         "<li>to nowhere</li>\n"
                                                         "</ul>\n"
                                                         "<p>Plain.</p>\n");
}

TEST(HelpLibraryFormat, PlainTextKeepsParagraphsApartListsTogetherAndShowsLinkWords)
{
    HelpLibrary library;
    std::string error;
    ASSERT_TRUE(ParseHelpLibrary(":panel 1 Title & more\n"
                                 "First [[2 two]] para.\n"
                                 "- item [[3 three]]\n"
                                 "- item [[2 again]] end\n"
                                 "\n"
                                 "Last.\n"
                                 ":panel 2 Two\n"
                                 "x\n",
                                 library, error))
        << error;
    // Filled with one entry per link, in text order, giving its place in the finished text, title
    // included. For "two", begin is 13 + 1 + 6 = 20 (title line, empty line, "First ") and length
    // is 3.
    std::vector<HelpTextLink> placed;
    const std::string text = HelpPanelText(library.panels[0], &placed);
    EXPECT_EQ(text, "Title & more\n"
                    "\n"
                    "First two para.\n"
                    "\n"
                    "- item three\n"
                    "- item again end\n"
                    "\n"
                    "Last.\n");
    const char *words[] = {"two", "three", "again"};
    ASSERT_EQ(placed.size(), 3u);
    for (std::size_t i = 0; i < placed.size(); ++i)
        EXPECT_EQ(text.substr(placed[i].begin, placed[i].length), words[i]);
    // A link to a panel that does not exist is still recorded here: HelpPanelText is given one
    // panel and not the library.
    EXPECT_EQ(placed[1].target, 3);
}

TEST(HelpLibraryFormat, RefusesBrokenFilesNamingTheLine)
{
    struct Case {
        const char *text;
        const char *error;
    };
    const Case cases[] = {
        {"", "line 1: no panels"},
        {"# only notes\n\n", "line 3: no panels"},
        {"Text first\n:panel 1 T\n", "line 1: text before the first :panel line"},
        {":panel x Title\n", "line 1: expected \":panel N TITLE\" with N from 1 to 65535"},
        {":panel 0 Zero\n", "line 1: expected \":panel N TITLE\" with N from 1 to 65535"},
        {":panel 65536 Big\n", "line 1: expected \":panel N TITLE\" with N from 1 to 65535"},
        {":panel 12\n", "line 1: expected \":panel N TITLE\" with N from 1 to 65535"},
        {":panel 1 A\n:panel 2 B\n:panel 1 C\n", "line 3: panel 1 comes twice"},
        {":panel 1 A\nsee [[2 open\n\n:panel 2 B\n", "line 2: a link is not of the form [[N words]]"},
        {":panel 1 A\nok\nsee [[two words]]\n", "line 2: a link is not of the form [[N words]]"},
        {":panel 1 A\n- see [[2]]\n", "line 2: a link is not of the form [[N words]]"},
        {":panel 1 A\n- see [[2 ]]\n:panel 2 B\n", "line 2: a link is not of the form [[N words]]"},
    };
    for (const Case &c : cases) {
        HelpLibrary library;
        // A leftover panel is put in first, so the check below shows that a failed parse empties
        // the library and does not just leave it as it was.
        library.panels.push_back(HelpPanel{5, "left over", {}});
        std::string error;
        EXPECT_FALSE(ParseHelpLibrary(c.text, library, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(library.panels.empty()) << c.text;
    }
}

// The panels the program opens: 1 from the Help command, 2100 from F1 (the
// help table's extended help), the others through help subtable 2000.
const USHORT programPanels[] = {1, 2100, 2920, 2930, 2940, 2950, 2960, 2980, 2981, 2982, 2983};

TEST(ProgramHelpLibrary, HasEveryPanelAndNoLinkLeadsNowhere)
{
    const std::string text = ReadWhole(HELP_LIBRARY_SOURCE);
    HelpLibrary library;
    std::string error;
    ASSERT_TRUE(ParseHelpLibrary(text, library, error)) << error;

    for (USHORT id : programPanels) {
        const HelpPanel *panel = FindHelpPanel(library, id);
        ASSERT_NE(panel, nullptr) << "panel " << id;
        EXPECT_FALSE(panel->title.empty()) << "panel " << id;
        EXPECT_FALSE(panel->blocks.empty()) << "panel " << id;
    }

    // Every panel can be reached from the first one, and every link works.
    std::set<USHORT> reached{1};
    // Ids found but not yet followed. An id enters only when insert reports it as new, so each is
    // followed once and links that lead back in a circle do not keep the loop going.
    std::vector<USHORT> todo{1};
    while (!todo.empty()) {
        const HelpPanel *panel = FindHelpPanel(library, todo.back());
        todo.pop_back();
        // The pointer is not checked here: panel 1 was asserted in the loop above, and each other
        // id before it was put on the list.
        for (USHORT target : HelpPanelLinks(*panel)) {
            ASSERT_NE(FindHelpPanel(library, target), nullptr)
                << "panel " << panel->id << " links to missing panel " << target;
            if (reached.insert(target).second)
                todo.push_back(target);
        }
    }
    for (const HelpPanel &panel : library.panels)
        EXPECT_TRUE(reached.count(panel.id)) << "panel " << panel.id << " cannot be reached from panel 1";
}

TEST(ProgramHelpLibrary, LiesBesideTheProgramInTheBuild)
{
    // Compares bytes, so a build copy that is out of date or has converted line ends fails.
    EXPECT_EQ(ReadWhole(HELP_LIBRARY_BUILT), ReadWhole(HELP_LIBRARY_SOURCE));
}

} // namespace
