// The rows of a rounds list (see roundrows.h for the order).
//
// The sort is a radix sort of the 64-bit keys (16 bits a pass, passes on
// which every key has the same digit skipped), stable, so rounds of equal
// keys stay in file order; then each run of equal keys is ordered by the
// text of its lines, formatted once each. With ten holes in
// the key, such runs are rounds of one date whose first ten holes agree.
#include "rounds/roundrows.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int TwoDigits(const char *text)
{
    return (text[0] - '0') * 10 + (text[1] - '0');
}

// `count` bytes of `text` packed big-end first into the low bits.
std::uint64_t PackBytes(const char *text, int count)
{
    std::uint64_t packed = 0;
    for (int i = 0; i < count; ++i)
        packed = packed << 8 | static_cast<unsigned char>(text[i]);
    return packed;
}

// The key's layout. A proposed date: bit 63 set, the date as days counted
// in yyyymmdd digits from 1969 in bits 62 to 43, then the first ten holes
// in four bits each (bits 39 to 0), as their text in the line orders them.
// After the date the line goes on "%2d%3d%3d..." of the holes: a hole of
// one digit (0 to 9) is its digit behind blanks, and any other value's text
// is greater (its first character that differs is a digit or "-", not a
// blank); so a hole of 0 to 9 is its value, any other 10, and the holes
// after a 10 are left 0 (their places in the line are no longer the same
// from round to round) for the lines themselves to settle. Any other date:
// bit 63 clear, the line's first seven bytes in bits 55 to 0.
constexpr std::uint64_t PROPOSED_BIT = std::uint64_t{1} << 63;
constexpr int DATE_SHIFT = 43;
constexpr int KEY_HOLES = 10;
constexpr std::uint64_t OTHER_HOLE = 10;
constexpr int OTHER_LINE_BYTES = 7;

} // namespace

long ProposedDate(const char (&date)[10])
{
    if (strnlen(date, sizeof date) != 8 || date[2] != '/' || date[5] != '/')
        return -1;
    for (int i : {0, 1, 3, 4, 6, 7})
        if (!IsDigit(date[i]))
            return -1;
    const int yy = TwoDigits(date);
    const long year = yy >= 69 ? 1900 + yy : 2000 + yy;
    return year * 10000 + TwoDigits(date + 3) * 100 + TwoDigits(date + 6);
}

std::uint64_t RoundOrderKey(const RoundRecord &round)
{
    const long date = ProposedDate(round.date);
    if (date < 0) {
        char line[ROUND_LINE_MAX];
        FormatRoundLineInto(round, line); // far longer than seven bytes
        return PackBytes(line, OTHER_LINE_BYTES);
    }
    std::uint64_t holes = 0;
    for (int hole = 1; hole <= KEY_HOLES; ++hole) {
        const int value = HoleValue(round, hole);
        const std::uint64_t code = value >= 0 && value <= 9 ? static_cast<std::uint64_t>(value) : OTHER_HOLE;
        holes |= code << (4 * (KEY_HOLES - hole));
        if (code == OTHER_HOLE)
            break;
    }
    const auto days = static_cast<std::uint64_t>(date - 19690000);
    return PROPOSED_BIT | days << DATE_SHIFT | holes;
}

void RoundRows::clear()
{
    rounds_ = {};
    wide_ = {};
    order_ = {};
    keyed_ = {};
    names_ = {};
    nameAt_ = {};
    nameTexts_ = {};
    lastGolfer_ = lastCourse_ = UINT32_MAX;
    longestRound_ = 0;
    longestLength_ = 0;
}

std::uint32_t RoundRows::Name(const char *field, std::size_t width, std::uint32_t &last)
{
    const std::string_view name(field, strnlen(field, width));
    // Rounds in a row often share a name; a list of one pair always does.
    if (last < names_.size() && names_[last] == name)
        return last;
    auto found = nameAt_.find(name);
    if (found == nameAt_.end()) {
        const std::string &kept = nameTexts_.emplace_back(name);
        names_.emplace_back(kept);
        found = nameAt_.emplace(names_.back(), static_cast<std::uint32_t>(names_.size() - 1)).first;
    }
    last = found->second;
    return last;
}

// printf's "%*d" of `value`: its length.
static std::size_t NumberLength(int value, std::size_t width)
{
    if (value >= 0 && value <= 9)
        return width;
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    return std::max(width, static_cast<std::size_t>(end - digits));
}

std::size_t RoundRows::LongestRow() const
{
    auto found = std::find(order_.begin(), order_.end(), longestRound_);
    return found == order_.end() ? 0 : static_cast<std::size_t>(found - order_.begin());
}

// Room for every round of ROUNDS.DAT (up to four million), which costs only
// the address space a filter leaves unused: memory is taken as rounds are
// kept, and nothing is copied as the lists grow.
void RoundRows::Reserve()
{
    constexpr std::uintmax_t RESERVE_MAX = 4000000;
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(ROUNDS_FILE, error);
    if (error)
        return;
    const auto records = static_cast<std::size_t>(std::min(bytes / sizeof(RoundRecord) + 1, RESERVE_MAX));
    rounds_.reserve(records);
    keyed_.reserve(records);
}

void RoundRows::Holes(std::uint32_t index, int (&values)[18]) const
{
    const Compact &compact = rounds_[index];
    if (compact.course & WIDE) {
        auto found = std::lower_bound(wide_.begin(), wide_.end(), index,
                                      [](const auto &w, std::uint32_t i) { return w.first < i; });
        for (int hole = 0; hole < 18; ++hole)
            values[hole] = found->second[static_cast<std::size_t>(hole)];
        return;
    }
    for (int hole = 0; hole < 18; ++hole)
        values[hole] = compact.holes[hole];
}

void RoundRows::Keep(const RoundRecord &round)
{
    const auto index = static_cast<std::uint32_t>(rounds_.size());
    Compact compact;
    std::memcpy(compact.date, round.date, sizeof compact.date);
    compact.golfer = Name(round.golfer, sizeof round.golfer, lastGolfer_);
    compact.course = Name(round.course, sizeof round.course, lastCourse_);
    // A cell of three bytes holds -99 to 999.
    bool wide = false;
    std::array<std::int16_t, 18> values;
    // The line's length, as FormatRoundLineInto writes it.
    std::size_t length = std::max<std::size_t>(5, strnlen(round.date, sizeof round.date)) + 3;
    unsigned int total = 0;
    for (int hole = 1; hole <= 18; ++hole) {
        const int value = HoleValue(round, hole);
        values[static_cast<std::size_t>(hole - 1)] = static_cast<std::int16_t>(value);
        compact.holes[hole - 1] = static_cast<std::int8_t>(value);
        wide = wide || value < INT8_MIN || value > INT8_MAX;
        length += NumberLength(value, hole == 1 ? 2 : 3);
        total += static_cast<unsigned int>(value);
    }
    length += 3 + NumberLength(static_cast<unsigned short>(total), 3) + 3;
    length += std::max<std::size_t>(20, names_[compact.golfer].size()) + 3;
    length += std::max<std::size_t>(20, names_[compact.course].size());
    if (wide) {
        compact.course |= WIDE; // after the line's length, which reads the name
        wide_.emplace_back(index, values);
    }
    keyed_.push_back(Keyed{RoundOrderKey(round), index});
    rounds_.push_back(compact);
    if (length > longestLength_) {
        longestLength_ = length;
        longestRound_ = index;
    }
}

// The record as far as its line reads it: the same date field, names and
// hole values.
void RoundRows::Rebuild(std::uint32_t index, RoundRecord &round) const
{
    const Compact &compact = rounds_[index];
    std::memset(&round, 0, sizeof round);
    std::memcpy(round.date, compact.date, sizeof round.date);
    int values[18];
    Holes(index, values);
    for (int hole = 0; hole < 18; ++hole) {
        char(&cell)[3] = round.score[hole];
        const int value = values[hole];
        if (value >= 0 && value <= 9)
            cell[0] = static_cast<char>('0' + value);
        else
            std::to_chars(cell, cell + sizeof cell, value);
    }
    const std::string_view golfer = names_[compact.golfer], course = names_[compact.course & ~WIDE];
    std::memcpy(round.golfer, golfer.data(), golfer.size());
    std::memcpy(round.course, course.data(), course.size());
}

std::size_t RoundRows::FormatRound(std::uint32_t index, char *out) const
{
    RoundRecord round;
    Rebuild(index, round);
    return FormatRoundLineInto(round, out);
}

std::size_t RoundRows::Format(std::size_t row, char *out) const
{
    return FormatRound(order_[row], out);
}

void RoundRows::Sort()
{
    // Greatest key first: sort the complements ascending.
    for (Keyed &k : keyed_)
        k.key = ~k.key;
    std::vector<Keyed> other(keyed_.size());
    for (int shift = 0; shift < 64; shift += 16) {
        std::vector<std::size_t> at(65536 + 1);
        for (const Keyed &k : keyed_)
            ++at[(k.key >> shift & 0xFFFF) + 1];
        if (std::find(at.begin(), at.end(), keyed_.size()) != at.end())
            continue; // every key has this digit
        for (std::size_t d = 1; d < at.size(); ++d)
            at[d] += at[d - 1];
        for (const Keyed &k : keyed_)
            other[at[k.key >> shift & 0xFFFF]++] = k;
        keyed_.swap(other);
    }
    other = {};

    order_.resize(keyed_.size());
    char line[ROUND_LINE_MAX];
    for (std::size_t first = 0; first < keyed_.size();) {
        std::size_t end = first + 1;
        while (end < keyed_.size() && keyed_[end].key == keyed_[first].key)
            ++end;
        if (end - first == 1) {
            order_[first] = keyed_[first].round;
        } else {
            // Ties: by the lines, greatest first; equal lines in file order.
            std::vector<std::pair<std::string, std::uint32_t>> tied;
            tied.reserve(end - first);
            for (std::size_t i = first; i < end; ++i)
                tied.emplace_back(std::string(line, FormatRound(keyed_[i].round, line)), keyed_[i].round);
            std::stable_sort(tied.begin(), tied.end(),
                             [](const auto &a, const auto &b) { return a.first > b.first; });
            for (std::size_t i = first; i < end; ++i)
                order_[i] = tied[i - first].second;
        }
        first = end;
    }
    keyed_ = {};
}
