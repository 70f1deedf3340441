// Filling a list box with round lines, newest date first.
#pragma once

#include "platform/window/pm.h"
#include "rounds/roundrows.h"

// Puts the round line of every round of ROUNDS.DAT that `listed` passes
// into `list`, in the rounds lists' order (roundrows.h: newest date first,
// across the turn of the century). Returns the number of lines.
//
// The rounds are kept compactly and sorted by the rounds' own rule; their
// lines are then written in that order into one block, which the list box
// takes over at its end (LIT_END): no line is held twice, and no line costs
// an allocation of its own.
template <typename Listed> ULONG FillRoundLines(HWND list, Listed listed)
{
    LBOXBLOCK lines;
    {
        RoundRows rows;
        rows.Collect(listed);
        rows.Sort();
        for (std::size_t row = 0; row < rows.size(); ++row)
            lines.Add(rows.Format(row, lines.Room(ROUND_LINE_MAX + 1)));
    }
    return LONGFROMMR(
        WinSendMsg(list, LM_INSERTITEMBLOCK, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(&lines)));
}
