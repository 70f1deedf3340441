// Texts of the command line's answers that more than one of them writes:
// CSV fields and rows, the proposed date form, and names as the dialogs
// would take them.
#pragma once

#include <string>
#include <string_view>

// Appends one CSV field (RFC 4180): as it is, or in double quotes, each
// quote inside doubled, when it holds a comma, a quote, a CR or an LF.
void AppendCsvField(std::string &out, std::string_view field);

// A CSV row written field by field into `out`: commas between the fields,
// CR LF at the end.
class CsvRow
{
  public:
    explicit CsvRow(std::string &out) : out_(out) {}
    CsvRow &Field(std::string_view field)
    {
        if (!first_)
            out_ += ',';
        first_ = false;
        AppendCsvField(out_, field);
        return *this;
    }
    void End() { out_ += "\r\n"; }

  private:
    std::string &out_;
    bool first_ = true;
};

// The date of a round in the form Round Addition proposes, two digits of
// year, month and day with slashes between (95/06/14), naming a real day,
// as an ISO date: the year read as the C library's %y reads it (69 to 99
// are 1969 to 1999, 00 to 68 are 2000 to 2068), as the rounds lists order
// it. "" for any other text.
std::string IsoDateOfRound(std::string_view date);
// Whether a date is of that form, and (when year is not null) its year,
// month and day.
bool DateOfProposedForm(std::string_view date, int *year = nullptr, int *month = nullptr, int *day = nullptr);

// True when every byte of a stored name is one an entry field takes: code
// page 437 characters from the blank up (the bytes 1 to 31 are refused
// there in every form).
bool NameBytesTyped(std::string_view name);

// The text of a fixed-width field up to its terminator, never beyond it.
std::string_view FieldTextView(const char *field, std::size_t width);
