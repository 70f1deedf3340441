// Reading the help library and turning a panel into the HTML that the help
// window shows. Plain string work, no windows: see pmhelplib.h for the
// format.
#include "platform/window/pmhelplib.h"

namespace
{

constexpr char PANEL_KEYWORD[] = ":panel";

// Taking "\r" off as well lets files with CRLF line ends parse like those with LF; text of blanks
// alone gives an empty string.
std::string Trimmed(const std::string &s)
{
    std::size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    std::size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// A panel or link number: 1 to 65535, decimal digits only.
bool ParsePanelNumber(const std::string &digits, USHORT &id)
{
    // Five digits at most keep the value under 100000, so the sum below cannot overflow; "00007"
    // is read as 7, but "000007" is refused.
    if (digits.empty() || digits.size() > 5)
        return false;
    unsigned long value = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9')
            return false;
        value = value * 10 + static_cast<unsigned long>(ch - '0');
    }
    // The range is tested before the cast, which would otherwise turn 65537 into 1; `id` is left
    // alone on failure.
    if (value == 0 || value > 0xFFFF)
        return false;
    id = static_cast<USHORT>(value);
    return true;
}

// The offsets count bytes of the raw text, brackets included, so the text between two links runs
// from one's `end` to the next one's `begin`.
struct Link {
    std::size_t begin, end; // [begin, end) covers "[[N words]]"
    USHORT target;
    std::string words;
};

// Finds the links of a text; false when a "[[" has no proper link after it.
bool FindLinks(const std::string &text, std::vector<Link> &links)
{
    std::size_t at = 0;
    while ((at = text.find("[[", at)) != std::string::npos) {
        std::size_t close = text.find("]]", at + 2);
        if (close == std::string::npos)
            return false;
        std::string inside = text.substr(at + 2, close - at - 2);
        std::size_t blank = inside.find(' ');
        // In "See [[12 Printing]] now" the link begins at 4 and "]]" stands at 17, so `end` is 19
        // and `inside` is "12 Printing".
        Link link{at, close + 2, 0, {}};
        // Only a space ends the number, and it must follow the digits directly: "[[12]]" and "[[
        // 12 Printing]]" are both refused.
        if (blank == std::string::npos || !ParsePanelNumber(inside.substr(0, blank), link.target))
            return false;
        link.words = Trimmed(inside.substr(blank + 1));
        if (link.words.empty())
            return false;
        links.push_back(link);
        at = close + 2;
    }
    return true;
}

// Working byte by byte is fine for UTF-8, as no byte of a multibyte character equals one of the
// four escaped here.
std::string EscapedHtml(const std::string &text)
{
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

// Each piece is escaped on its own, before the link tags are put around it, so the tags stay
// markup while the panel's text cannot become any.
std::string TextHtml(const HelpLibrary &library, const std::string &text)
{
    std::vector<Link> links;
    FindLinks(text, links); // the parser has checked every link already
    std::string out;
    std::size_t at = 0;
    for (const Link &link : links) {
        out += EscapedHtml(text.substr(at, link.begin - at));
        // The parser checks a link's form but not that its panel exists, so a missing target is
        // caught here.
        if (FindHelpPanel(library, link.target))
            out +=
                "<a href=\"panel:" + std::to_string(link.target) + "\">" + EscapedHtml(link.words) + "</a>";
        else
            out += EscapedHtml(link.words);
        at = link.end;
    }
    out += EscapedHtml(text.substr(at));
    return out;
}

} // namespace

bool ParseHelpLibrary(const std::string &text, HelpLibrary &library, std::string &error)
{
    // Emptied first, so that every failing return leaves it empty; the panels gather in `result`
    // and move over only at the end.
    library.panels.clear();
    HelpLibrary result;
    // This points into a vector that can move its blocks when it grows, so closeBlock() resets it
    // before a panel or block is added.
    HelpBlock *open = nullptr; // the block that following lines continue
    std::size_t openLine = 0;
    std::size_t lineNumber = 0;
    auto fail = [&](std::size_t line, const std::string &what) {
        error = "line " + std::to_string(line) + ": " + what;
        return false;
    };
    // Links are checked once a block is complete, since one may run over a line break; the callers
    // therefore report `openLine`, where the block began.
    auto closeBlock = [&]() {
        std::vector<Link> links;
        if (open && !FindLinks(open->text, links))
            return false;
        open = nullptr;
        return true;
    };

    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string raw = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;

        // The raw line is tested, so an indented "#" is ordinary text; skipping before
        // closeBlock() lets a note stand inside a paragraph without splitting it.
        if (!raw.empty() && raw[0] == '#')
            continue;
        std::string line = Trimmed(raw);
        if (line.empty()) {
            if (!closeBlock())
                return fail(openLine, "a link is not of the form [[N words]]");
            continue;
        }
        if (line.compare(0, sizeof PANEL_KEYWORD - 1, PANEL_KEYWORD) == 0) {
            if (!closeBlock())
                return fail(openLine, "a link is not of the form [[N words]]");
            std::string rest = Trimmed(line.substr(sizeof PANEL_KEYWORD - 1));
            std::size_t blank = rest.find(' ');
            HelpPanel panel;
            // `rest` is already trimmed, so a blank found in it has a title after it; ":panel 7"
            // alone is refused here.
            if (blank == std::string::npos || !ParsePanelNumber(rest.substr(0, blank), panel.id))
                return fail(lineNumber, "expected \":panel N TITLE\" with N from 1 to 65535");
            panel.title = Trimmed(rest.substr(blank + 1));
            if (FindHelpPanel(result, panel.id))
                return fail(lineNumber, "panel " + std::to_string(panel.id) + " comes twice");
            result.panels.push_back(panel);
            continue;
        }
        if (result.panels.empty())
            return fail(lineNumber, "text before the first :panel line");
        std::vector<HelpBlock> &blocks = result.panels.back().blocks;
        // Trimming has cut a bare "- " down to "-", which is therefore plain text and not an empty
        // item.
        bool item = line.size() >= 2 && line[0] == '-' && line[1] == ' ';
        if (item || !open) {
            if (!closeBlock())
                return fail(openLine, "a link is not of the form [[N words]]");
            blocks.push_back(HelpBlock{item, Trimmed(item ? line.substr(2) : line)});
            open = &blocks.back();
            openLine = lineNumber;
        } else {
            open->text += ' ';
            open->text += line;
        }
    }
    // A text that does not end in a newline may leave its last block open, with its links still
    // unchecked.
    if (!closeBlock())
        return fail(openLine, "a link is not of the form [[N words]]");
    if (result.panels.empty())
        return fail(lineNumber, "no panels");
    library = std::move(result);
    error.clear();
    return true;
}

// The pointer leads into `library.panels` and holds only while that vector is unchanged.
const HelpPanel *FindHelpPanel(const HelpLibrary &library, USHORT id)
{
    for (const HelpPanel &panel : library.panels)
        if (panel.id == id)
            return &panel;
    return nullptr;
}

// Taking the targets from HelpPanelText keeps both lists in step, index by index; a panel linked
// twice comes twice.
std::vector<USHORT> HelpPanelLinks(const HelpPanel &panel)
{
    std::vector<HelpTextLink> placed;
    HelpPanelText(panel, &placed);
    std::vector<USHORT> targets;
    for (const HelpTextLink &link : placed)
        targets.push_back(link.target);
    return targets;
}

std::string HelpPanelText(const HelpPanel &panel, std::vector<HelpTextLink> *placed)
{
    std::string text = panel.title + "\n";
    bool inList = false;
    for (const HelpBlock &block : panel.blocks) {
        // Items of one list follow one another; anything else stands apart.
        if (!(block.listItem && inList))
            text += "\n";
        inList = block.listItem;
        std::vector<Link> links;
        FindLinks(block.text, links);
        std::size_t at = 0;
        text += block.listItem ? "- " : "";
        for (const Link &link : links) {
            text += block.text.substr(at, link.begin - at);
            // The size before the words are added is where they begin: title "Printing" and
            // paragraph "See [[12 Setup]]." give begin 14 and length 5.
            if (placed)
                placed->push_back(HelpTextLink{link.target, text.size(), link.words.size()});
            text += link.words;
            at = link.end;
        }
        text += block.text.substr(at) + "\n";
    }
    return text;
}

std::string HelpPanelHtml(const HelpLibrary &library, const HelpPanel &panel)
{
    std::string html = "<h2>" + EscapedHtml(panel.title) + "</h2>\n";
    bool inList = false;
    for (const HelpBlock &block : panel.blocks) {
        // The list tags are written only where items and paragraphs change over, so neighbouring
        // items share one list.
        if (block.listItem && !inList)
            html += "<ul>\n";
        else if (!block.listItem && inList)
            html += "</ul>\n";
        inList = block.listItem;
        html += block.listItem ? "<li>" : "<p>";
        html += TextHtml(library, block.text);
        html += block.listItem ? "</li>\n" : "</p>\n";
    }
    // A panel that ends with an item has no paragraph after it to close the list.
    if (inList)
        html += "</ul>\n";
    return html;
}
