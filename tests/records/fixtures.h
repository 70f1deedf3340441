// Round and course records built byte by byte for the record tests.
#pragma once

#include <cstring>
#include <string>

#include "records/deletion.h"
#include "records/records.h"
#include "records/rewrite.h"
#include "records/roundrecord.h"

namespace recordfixtures
{

// A round as Round Addition writes it: a zeroed record with each text copied
// in; scores is one character per hole, ' ' for a hole left empty.
inline RoundRecord MakeRound(const std::string &date, const std::string &golfer, const std::string &course,
                             const std::string &scores)
{
    RoundRecord round;
    std::memset(&round, 0, sizeof round);
    std::memcpy(round.date, date.data(), std::min(date.size(), sizeof round.date));
    std::memcpy(round.golfer, golfer.data(), std::min(golfer.size(), sizeof round.golfer));
    std::memcpy(round.course, course.data(), std::min(course.size(), sizeof round.course));
    for (std::size_t h = 0; h < 18 && h < scores.size(); ++h)
        if (scores[h] != ' ')
            round.score[h][0] = scores[h];
    return round;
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
    CourseRecord course;
    std::memset(&course, 0, sizeof course);
    std::memcpy(course.name, name.data(), std::min(name.size(), sizeof course.name));
    std::memcpy(course.rating, rating.data(), std::min(rating.size(), sizeof course.rating));
    for (std::size_t h = 0; h < 18 && h < pars.size(); ++h)
        course.par[h][0] = pars[h];
    return course;
}

// The rounds' part of a golfer's deletion, as the program runs it.
inline RewriteResult DeleteGolferRounds(const char *golfer)
{
    return RunDeletionStep(GolferDeletion(golfer).roundsStep);
}

} // namespace recordfixtures
