// The help library: a text file of numbered panels, read by the help
// manager (pmhelp.cpp) and shown in its help window.
//
// The format, line by line:
//   # note             a line starting with "#" is a note for editors, never shown
//   :panel N TITLE     starts panel N (1 to 65535) with its title
//   text               lines that follow one another form one paragraph;
//                      an empty line ends it
//   - text             starts an item of a list (following lines continue it)
// Within text, [[N words]] is a link to panel N that shows the words. The
// file is UTF-8. A panel number may appear once; text before the first
// panel, a bad panel line or a broken link make the file unreadable, and
// the parser says where.
#pragma once

#include <string>
#include <vector>

#include "platform/system/os2def.h"

struct HelpBlock {
    bool listItem = false; // an item of a list, else a paragraph
    std::string text;      // UTF-8, links kept as [[N words]]
};

struct HelpPanel {
    USHORT id = 0;
    std::string title;
    std::vector<HelpBlock> blocks;
};

struct HelpLibrary {
    std::vector<HelpPanel> panels; // in file order
};

// Reads a help library from its text. On failure returns false, leaves
// `library` empty and puts "line N: what is wrong" into `error`.
bool ParseHelpLibrary(const std::string &text, HelpLibrary &library, std::string &error);

// The panel with this number, or null.
const HelpPanel *FindHelpPanel(const HelpLibrary &library, USHORT id);

// The panels the links of a panel lead to, in the order they appear.
std::vector<USHORT> HelpPanelLinks(const HelpPanel &panel);

// The panel as plain text: its title, then its paragraphs with an empty
// line between them and the items of a list on lines of their own, each
// after "- "; a link shows its words. Lines end in "\n". With `links`,
// also where each link's words stand in the text, in the order they appear.
struct HelpTextLink {
    USHORT target = 0;
    std::size_t begin = 0, length = 0; // bytes of the text returned
};
std::string HelpPanelText(const HelpPanel &panel, std::vector<HelpTextLink> *links = nullptr);

// The panel as a small HTML page: its title as a heading, its paragraphs
// and lists. A link becomes <a href="panel:N"> when the library has panel
// N, else plain words.
std::string HelpPanelHtml(const HelpLibrary &library, const HelpPanel &panel);
