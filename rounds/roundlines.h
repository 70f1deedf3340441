// Filling a list box with round lines, newest date first.
#pragma once

#include <memory>

#include "platform/window/pm.h"
#include "rounds/roundrows.h"

// The rows of a rounds list as a list box's row source: a line is formatted
// when the list paints it or is asked for it.
class RoundLineSource : public LBOXROWS
{
  public:
    RoundRows rows;
    ULONG Count() const override { return static_cast<ULONG>(rows.size()); }
    std::size_t MaxLength() const override { return ROUND_LINE_MAX; }
    std::size_t Text(ULONG row, char *out) const override { return rows.Format(row, out); }
    ULONG Longest() const override { return static_cast<ULONG>(rows.LongestRow()); }
};

// Gives `list` the round lines of every round of ROUNDS.DAT that `listed`
// passes, in the rounds lists' order (roundrows.h: newest date first,
// across the turn of the century). Returns the number of lines. `read`
// says whether ROUNDS.DAT was read whole; when it was not, the list is left
// as it was and 0 is returned: a list is the whole log's or nothing.
//
// The rounds are kept compactly and sorted once by the rounds' own rule;
// the list box is fed by them as a row source (LM_SETROWSOURCE), so the
// lines of a million rounds are never all formatted or held: only those a
// user sees or the program asks for.
template <typename Listed> ULONG FillRoundLines(HWND list, Listed listed, ReadStatus &read)
{
    auto source = std::make_unique<RoundLineSource>();
    read = source->rows.Collect(listed);
    if (read.Failed())
        return 0;
    source->rows.Sort();
    std::unique_ptr<LBOXROWS> rows = std::move(source);
    return LONGFROMMR(WinSendMsg(list, LM_SETROWSOURCE, nullptr, MPFROMP(&rows)));
}
