// CSV quoting, the proposed date form and the bytes a name may hold.
#include "app/clitext.h"

#include <cstdio>
#include <cstring>

// Text with no comma, quote, CR or LF takes one append; anything else is copied byte by byte, so
// 5" cut becomes "5"" cut". An empty field adds nothing.
void AppendCsvField(std::string &out, std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

namespace
{

// Reads two bytes without a length check, so the caller must have checked the size; *value is set
// only on success.
bool TwoDigits(std::string_view text, std::size_t at, int *value)
{
    const char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return false;
    *value = (a - '0') * 10 + (b - '0');
    return true;
}

// The month must already be 1 to 12, since it indexes the table.
int DaysIn(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

bool DateOfProposedForm(std::string_view date, int *year, int *month, int *day)
{
    int yy = 0, mm = 0, dd = 0;
    // The size test comes first: it keeps the indexing after it in range.
    if (date.size() != 8 || date[2] != '/' || date[5] != '/' || !TwoDigits(date, 0, &yy) ||
        !TwoDigits(date, 3, &mm) || !TwoDigits(date, 6, &dd))
        return false;
    const int y = yy >= 69 ? 1900 + yy : 2000 + yy;
    if (mm < 1 || mm > 12 || dd < 1 || dd > DaysIn(y, mm))
        return false;
    // Only year is tested, so a caller passing it must pass month and day too.
    if (year) {
        *year = y;
        *month = mm;
        *day = dd;
    }
    return true;
}

std::string IsoDateOfRound(std::string_view date)
{
    int year = 0, month = 0, day = 0;
    if (!DateOfProposedForm(date, &year, &month, &day))
        return {};
    char iso[16];
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", year, month, day);
    return iso;
}

bool NameBytesTyped(std::string_view name)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and refused.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

std::string_view FieldTextView(const char *field, std::size_t width)
{
    // A field filled to its last byte has no terminator and gives the full width. The view points
    // into the caller's record.
    const void *end = std::memchr(field, '\0', width);
    return {field, end ? static_cast<std::size_t>(static_cast<const char *>(end) - field) : width};
}
