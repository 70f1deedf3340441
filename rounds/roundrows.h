// The rows of a rounds list: the rounds that pass a list's filter, newest
// date first, each formatted to its round line only when asked.
//
// The order is the program's rule about rounds, not a list box's:
// - a date of the proposed form (two digits, "/", two digits, "/", two
//   digits, all digits) is read year first, the year as the C library's
//   %y reads two digits: 69 to 99 are 1969 to 1999, 00 to 68 are 2000 to
//   2068. Rounds with such dates come first, newest first by that date;
// - rounds of one date follow the text of their lines, greatest first,
//   equal lines side by side;
// - rounds whose dates have any other form (6/1/95, 1/2, empty, typed
//   text) come after all of them, by the text of their lines, greatest
//   first.
// Round lines compare as bytes. Within one century this is the order of the
// lines' text, which the lists showed when every year began with 9.
//
// A round is kept compactly (its date field, its 18 hole values, its golfer
// and course as numbers into one table of names) with a 64-bit key that
// packs the order's first criteria: the kind of date, the full date, then
// the first ten holes as the line's text orders them. Rounds whose keys tie are
// ordered by formatting their two lines. A million rounds cost about 72
// bytes each while they are sorted and 40 after, against 133 in ROUNDS.DAT.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records/roundrecord.h"

// The sort key of a round: greater keys come first; rounds of equal keys
// are ordered by their lines.
std::uint64_t RoundOrderKey(const RoundRecord &round);
// The full date of a date field of the proposed form as yyyymmdd (years
// 1969 to 2068), or -1 for a date of any other form.
long ProposedDate(const char (&date)[10]);

class RoundRows
{
  public:
    // Keeps every round of ROUNDS.DAT that `listed` passes, in file order;
    // returns whether the log was read whole (none are kept when not).
    template <typename Listed> ReadStatus Collect(Listed listed);
    // Puts the kept rounds in the rounds lists' order.
    void Sort();

    std::size_t size() const { return order_.size(); }
    // The line of row `row` (in the order, once sorted) written at `out`,
    // which has room for ROUND_LINE_MAX bytes; returns its length.
    std::size_t Format(std::size_t row, char *out) const;
    // The row of the longest line (once sorted; 0 when there are none).
    std::size_t LongestRow() const;
    void clear();

  private:
    // A round as its line reads it. A hole's value fits a byte but in
    // damaged rounds (a cell of three digits): those rounds are marked WIDE
    // in `course` and keep their values in wide_.
    struct Compact {
        char date[10];
        std::int8_t holes[18];
        std::uint32_t golfer, course; // indices into names_
    };
    static constexpr std::uint32_t WIDE = std::uint32_t{1} << 31;
    std::vector<std::pair<std::uint32_t, std::array<std::int16_t, 18>>> wide_; // by round
    struct Keyed {
        std::uint64_t key;
        std::uint32_t round; // index into rounds_
    };
    std::vector<Compact> rounds_;
    std::vector<std::uint32_t> order_; // rows to rounds_
    std::vector<Keyed> keyed_;         // while collecting
    // Every golfer and course name met, once: names_ by number, nameAt_ by
    // text; the texts live in nameTexts_, whose elements never move.
    std::vector<std::string_view> names_;
    std::unordered_map<std::string_view, std::uint32_t> nameAt_;
    std::deque<std::string> nameTexts_;
    std::uint32_t lastGolfer_ = UINT32_MAX, lastCourse_ = UINT32_MAX;

    std::uint32_t longestRound_ = 0; // the round of the longest line
    std::size_t longestLength_ = 0;

    void Keep(const RoundRecord &round);
    void Reserve();
    void Holes(std::uint32_t round, int (&values)[18]) const;
    // The number of a name field's text; `last` is the number found last
    // for that field, tried first.
    std::uint32_t Name(const char *field, std::size_t width, std::uint32_t &last);
    void Rebuild(std::uint32_t index, RoundRecord &round) const;
    std::size_t FormatRound(std::uint32_t round, char *out) const;
};

template <typename Listed> ReadStatus RoundRows::Collect(Listed listed)
{
    Reserve();
    const ReadStatus read = ForEachRound([&](const RoundRecord &round) {
        if (listed(round))
            Keep(round);
    });
    if (read.Failed())
        clear();
    return read;
}
