// The string table, the message table and the help tables.
//
// Help tables are kept in the platform's word form: 16-bit words, as the
// help manager reads them.
//
// Help table 1000, one entry per application window, then a window id 0:
//   word 0     application window id (1: the main window)
//   words 1-2  its help subtable as a 32-bit resource reference, low word
//              first: the subtable's id (2000), then 0xFFFF, which marks
//              the reference as a resource id rather than an address
//   word 3     the window's extended help panel (2100, shown by F1)
//   word 4     0: end of the table
//
// Help subtable 2000: word 0 is the number of words per item (2), then
// items of (item id, help panel id), then an item id 0. Its items lead the
// action bar's topics (9100 .. 9500) and the four statistics (5 .. 8) to
// their panels of the help library.
#include "resources/templates.h"

const StringTemplate stringTable[] = {
    {IDS_HELP_LIBRARY, "GOLF.HLP"}, // the help library's file name
    {IDS_HELP_TITLE, "Tallivar"},   // the help window's title
};
const std::size_t stringTableCount = CountOf(stringTable);

const StringTemplate messageTable[] = {
    {IDMSG_STRING_LOAD_FAILED, "Failed to load string."},
    {IDMSG_HELP_LOAD_FAILED, "Failed to load help manager."},
    {IDMSG_HELP_DISPLAY_FAILED, "Failed to display help panel."},
};
const std::size_t messageTableCount = CountOf(messageTable);

namespace
{

const USHORT helpTableWords[] = {
    1, IDH_HELP_SUBTABLE, 0xFFFF, IDP_EXTENDED_HELP, // window 1: subtable 2000, extended help 2100
    0,                                               // end
};

const USHORT helpSubtableWords[] = {
    2,          // words per item
    9100, 2920, // golfers
    9200, 2930, // courses
    9300, 2940, // rounds
    9400, 2950, // printing
    9500, 2960, // handicap and statistics
    5,    2980, // average scores
    6,    2981, // handicaps
    7,    2982, // the QRA handicap
    8,    2983, // percentages and strokes per hole
    0,          // end
};

} // namespace

const HelpTableTemplate helpTables[] = {
    {IDH_HELP_TABLE, helpTableWords, CountOf(helpTableWords)},
    {IDH_HELP_SUBTABLE, helpSubtableWords, CountOf(helpSubtableWords)},
};
const std::size_t helpTableCount = CountOf(helpTables);
