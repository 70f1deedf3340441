// Round and course records for the record tests, as the program's
// structures, built from the shared record bytes.
#pragma once

#include <cstring>
#include <string>

#include "records/deletion.h"
#include "records/records.h"
#include "records/rewrite.h"
#include "records/roundrecord.h"
#include "tests/support/recordbytes.h"

namespace recordfixtures
{

// A round as Round Addition writes it: a zeroed record with each text copied
// in; scores is one character per hole, ' ' for a hole left empty.
inline RoundRecord MakeRound(const std::string &date, const std::string &golfer, const std::string &course,
                             const std::string &scores)
{
    return recordbytes::As<RoundRecord>(recordbytes::RoundBytes({golfer, course, date, scores, {}, {}, ' '}));
}

inline std::string Bytes(const void *record, std::size_t size)
{
    return std::string(static_cast<const char *>(record), size);
}

inline std::string Bytes(const RoundRecord &round)
{
    return Bytes(&round, sizeof round);
}

inline CourseRecord MakeCourse(const std::string &name, const std::string &rating,
                               const std::string &pars = "")
{
    return recordbytes::As<CourseRecord>(recordbytes::CourseBytes({name, rating, "", "", pars, {}, '\0'}));
}

// The rounds' part of a golfer's deletion, as the program runs it.
inline RewriteResult DeleteGolferRounds(const char *golfer)
{
    return RunDeletionStep(GolferDeletion(golfer).roundsStep);
}

} // namespace recordfixtures
