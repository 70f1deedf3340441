// A second copy of the program appending rounds, for the Windows rewrite
// tests:
//   appender COUNT   appends COUNT rounds of the golfer "Appender" to
//                    ROUNDS.DAT as Round Addition does, one at a time,
//                    listing the date of each one stored in APPENDED, then
//                    makes DONE.
#include <cstdio>
#include <cstdlib>

#include "records/roundrecord.h"
#include "tests/records/fixtures.h"

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const int count = std::atoi(argv[1]);
    std::FILE *out = std::fopen("APPENDED", "wb");
    if (!out)
        return 1;
    for (int i = 0; i < count; ++i) {
        char date[9];
        std::snprintf(date, sizeof date, "96/%02d/%02d", 1 + i / 28, 1 + i % 28);
        // An append that waited its time for a rewrite and gave up is
        // refused, as the program reports it; the ones stored are listed.
        if (AppendRound(recordfixtures::MakeRound(date, "Appender", "Lakeside", "444444444")) == NO_ERROR)
            std::fprintf(out, "%s\n", date);
    }
    std::fclose(out);
    if (std::FILE *done = std::fopen("DONE", "wb"))
        std::fclose(done);
    return 0;
}
