// The course key and the course index against their plain versions: the
// key is the course text up to its terminator whatever bytes follow it, and
// the index finds, for every round of a roughened generated log, the record
// a plain scan of COURSE.DAT finds (the first of a name, or the last).
#include <cstring>
#include <map>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "records/courseindex.h"
#include "records/coursekey.h"
#include "tests/support/reference.h"
#include "tests/support/tempdir.h"

namespace
{

std::string Bytes(const CourseKey &key)
{
    return testing::PrintToString(std::string(reinterpret_cast<const char *>(key.word), sizeof key.word));
}

TEST(CourseKey, IsTheTextUpToItsTerminatorWhateverFollows)
{
    // Fields with a NUL at every place or none, bytes of every value behind
    // it, and the date after the field filled.
    std::mt19937 random(20261215);
    for (int i = 0; i < 20000; ++i) {
        RoundRecord round;
        auto *bytes = reinterpret_cast<unsigned char *>(&round);
        for (std::size_t b = 0; b < sizeof round; ++b)
            bytes[b] = static_cast<unsigned char>(random());
        const std::size_t nul = random() % (sizeof round.course + 1); // the field's width: none
        if (nul < sizeof round.course)
            round.course[nul] = '\0';
        if (random() % 2 == 0) // as the program writes fields: NULs to the end
            std::memset(round.course + std::min(nul, sizeof round.course), 0,
                        sizeof round.course - std::min(nul, sizeof round.course));
        const CourseKey plain = reference::PlainCourseKey(round);
        ASSERT_EQ(Bytes(CourseKeyOf(round)), Bytes(plain)) << "NUL at " << nul;
        // The field's bytes as they stand are the key exactly when only NULs
        // follow the text.
        const std::size_t text = strnlen(round.course, sizeof round.course);
        const bool nulsOnly = std::string(round.course + text, sizeof round.course - text) ==
                              std::string(sizeof round.course - text, '\0');
        ASSERT_EQ(RawCourseKey(round) == plain, nulsOnly) << "NUL at " << nul;
    }
}

class CourseIndexAgainstPlain : public testsupport::InTempDir, public ::testing::WithParamInterface<unsigned>
{
};

TEST_P(CourseIndexAgainstPlain, FindsTheRecordAPlainScanFinds)
{
    reference::WriteRoughData(3000, 20, 40, GetParam());
    std::vector<CourseRecord> records;
    ReadRecords(COURSE_FILE, sizeof(CourseRecord), [&](const void *record) {
        records.emplace_back();
        std::memcpy(&records.back(), record, sizeof(CourseRecord));
    });
    for (const CourseIndex::Match match : {CourseIndex::Match::First, CourseIndex::Match::Last}) {
        const CourseIndex index(match);
        for (const RoundRecord &round : reference::ReadAllRounds()) {
            const std::string text = FieldText(round.course, sizeof round.course);
            const CourseRecord *plain = nullptr;
            for (const CourseRecord &record : records)
                if (FieldText(record.name, sizeof record.name).substr(0, sizeof round.course - 1) == text &&
                    (plain == nullptr || match == CourseIndex::Match::Last))
                    plain = &record;
            const std::int32_t found = index.FindForRound(round);
            ASSERT_EQ(found >= 0, plain != nullptr) << text;
            if (plain != nullptr) {
                ASSERT_EQ(std::memcmp(&index.Record(static_cast<std::size_t>(found)), plain, sizeof *plain),
                          0)
                    << text << (match == CourseIndex::Match::First ? " (first)" : " (last)");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(GeneratedLogs, CourseIndexAgainstPlain, ::testing::Values(1u, 2u));

} // namespace
