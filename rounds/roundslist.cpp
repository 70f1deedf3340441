// Rounds List.
//
// The list is filled once per opening, at the first activation (the main
// window clears listFilled before it opens a list dialog); later
// activations only show the wait pointer and the arrow again. The list box
// keeps its lines in descending byte order (LIT_SORTDESCENDING), so with
// dates written year first the newest rounds come first.
//
// A sorted insert into the list box is a binary search and an insert into
// an ordered array: lines arriving in file order land anywhere, and each
// insert moves half the array on average, which grows as the square of the
// log. So the fill first gathers the lines that pass the filter, orders
// them newest first itself, and then inserts them one by one, still with
// LIT_SORTDESCENDING: every line then belongs at the end, and the list
// box's own order decides in any case. The dialog does not return to the
// event loop during the fill, so nobody sees the order of the inserts.
#include "rounds/roundslist.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/appstate.h"
#include "app/dialogs.h"
#include "rounds/roundrecord.h"

namespace
{

using RoundFilter = bool (*)(const RoundRecord &round);

bool ListedByAll(const RoundRecord &round)
{
    return RoundTotal(round) != 0;
}

bool ListedByGolfer(const RoundRecord &round)
{
    return RoundGolferIs(round, appState.chosenGolfer) && RoundTotal(round) != 0;
}

bool ListedByCourse(const RoundRecord &round)
{
    return RoundCourseIs(round, appState.chosenCourse) && RoundTotal(round) != 0;
}

// No total test here: a golfer's round on a course is listed even when
// all its holes are empty.
bool ListedByGolferAndCourse(const RoundRecord &round)
{
    return RoundGolferIs(round, appState.chosenGolfer) && RoundCourseIs(round, appState.chosenCourse);
}

// The number of rounds listed; one rounds list is open at a time. Wider
// than the 16 bits the count field was made for, so that a log of more
// than 32767 rounds still shows its true count.
ULONG roundCount = 0;

// The largest count shown the classic way, as a signed 16-bit number.
constexpr ULONG SHORT_COUNT_MAX = 32767;

void ShowRoundCount(HWND dialog)
{
    if (roundCount <= SHORT_COUNT_MAX) {
        WinSetDlgItemShort(dialog, ID_ROUNDS_COUNT, static_cast<USHORT>(roundCount), TRUE);
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(roundCount));
    WinSetDlgItemText(dialog, ID_ROUNDS_COUNT, text);
}

// The lines of the rounds that pass, each with its terminator, one after
// the other in one block (a million lines are a hundred megabytes: one
// allocation, not a million).
struct GatheredLines {
    std::string text;
    std::vector<size_t> starts;
};

// A line to order: its first eight bytes as one big-endian number, which
// settles most comparisons (they hold the date) without touching the text.
struct OrderedLine {
    std::uint64_t head;
    size_t start;
};

std::uint64_t LineHead(const char *line)
{
    std::uint64_t head = 0;
    size_t i = 0;
    for (; i < 8 && line[i] != '\0'; ++i)
        head = head << 8 | static_cast<unsigned char>(line[i]);
    return i == 0 ? 0 : head << 8 * (8 - i); // a short line is padded with zero bytes
}

// The lines in descending byte order, the list box's LIT_SORTDESCENDING.
std::vector<OrderedLine> OrderNewestFirst(const GatheredLines &lines)
{
    const char *base = lines.text.data();
    std::vector<OrderedLine> order;
    order.reserve(lines.starts.size());
    for (size_t start : lines.starts)
        order.push_back({LineHead(base + start), start});
    // strcmp orders by unsigned bytes, as the list box does.
    std::sort(order.begin(), order.end(), [base](const OrderedLine &a, const OrderedLine &b) {
        if (a.head != b.head)
            return a.head > b.head;
        return std::strcmp(base + a.start, base + b.start) > 0;
    });
    return order;
}

void FillRoundsList(HWND dialog, RoundFilter listed)
{
    GatheredLines lines;
    ReadRounds([&](const RoundRecord &round) {
        if (!listed(round))
            return;
        lines.starts.push_back(lines.text.size());
        lines.text += FormatRoundLine(round);
        lines.text += '\0';
    });
    const char *base = lines.text.data();
    HWND list = WinWindowFromID(dialog, ID_ROUNDS_LIST);
    for (const OrderedLine &line : OrderNewestFirst(lines)) {
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_SORTDESCENDING)),
                   MPFROMP(base + line.start));
        ++roundCount;
    }
    // The count is shown once the list is full. Showing it after every
    // insert lays its text out again each time, which costs more than the
    // inserts, and nobody can see the values in between: the fill does not
    // go back to the event loop. An empty list keeps the field's "0".
    if (roundCount > 0)
        ShowRoundCount(dialog);
}

MRESULT RoundsListDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2, RoundFilter listed)
{
    switch (msg) {
    case WM_INITDLG:
        CentreOnScreen(dialog);
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    case WM_ACTIVATE:
        roundCount = 0;
        ShowWaitPointer();
        if (!appState.listFilled) {
            appState.listFilled = 1;
            appState.currentDialog = dialog;
            FillRoundsList(dialog, listed);
        }
        ShowArrowPointer();
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}

} // namespace

MRESULT RoundsListAllDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return RoundsListDialog(dialog, msg, mp1, mp2, ListedByAll);
}

MRESULT RoundsListGolferDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return RoundsListDialog(dialog, msg, mp1, mp2, ListedByGolfer);
}

MRESULT RoundsListCourseDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return RoundsListDialog(dialog, msg, mp1, mp2, ListedByCourse);
}

MRESULT RoundsListGolferCourseDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return RoundsListDialog(dialog, msg, mp1, mp2, ListedByGolferAndCourse);
}
