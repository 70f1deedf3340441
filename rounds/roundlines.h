// Filling a list box with round lines, newest date first.
#pragma once

#include "platform/window/pm.h"
#include "records/roundrecord.h"

// Puts the round line of every round of ROUNDS.DAT that `listed` passes
// into `list`, which keeps them in descending order of their text
// (LIT_SORTDESCENDING): with dates written year first, the newest rounds
// first, equal lines side by side. Returns the number of lines. `read`
// says whether ROUNDS.DAT was read whole; when it was not, the list is left
// as it was and 0 is returned: a list is the whole log's or nothing.
//
// The lines are written one after the other into one block, which the list
// box takes over and sorts once: no line is held twice, and no line costs
// an allocation of its own. With a million rounds that is the difference
// between memory the size of ROUNDS.DAT and three times that.
template <typename Listed> ULONG FillRoundLines(HWND list, Listed listed, ReadStatus &read)
{
    LBOXBLOCK lines;
    read = ForEachRound([&](const RoundRecord &round) {
        if (listed(round))
            lines.Add(FormatRoundLineInto(round, lines.Room(ROUND_LINE_MAX + 1)));
    });
    if (read.Failed())
        return 0;
    return LONGFROMMR(WinSendMsg(list, LM_INSERTITEMBLOCK,
                                 MPFROMSHORT(static_cast<USHORT>(LIT_SORTDESCENDING)), MPFROMP(&lines)));
}
