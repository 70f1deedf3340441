// Filling the course cache: on the first look-up COURSE.DAT is read into a
// course index (the first record of a name counts), and each course's
// rating, pars and par total are worked out once, with its par lanes ready
// for the byte-lane comparison of the scan when every par is one digit.
// Whether a course is the chosen one is settled here too, by key.
#include "stats/coursecache.h"

#include <cstddef>

#include "records/records.h"

CourseCache::CourseCache(const char *chosenCourse)
{
    if (chosenCourse != nullptr) {
        // The name cut as a round's field holds it: its key is the round's.
        RoundRecord scratch{};
        PutRoundCourse(scratch, chosenCourse);
        chosen_ = CourseKeyOf(scratch);
    }
}

void CourseCache::ReadCourses()
{
    index_.emplace(CourseIndex::Match::First);
    const std::int32_t chosen = chosen_ ? index_->Find(*chosen_) : -1;
    figures_.reserve(index_->Size());
    for (std::size_t i = 0; i < index_->Size(); ++i) {
        const CourseRecord &course = index_->Record(i);
        CourseFigures figures;
        figures.rating = CourseRating(course);
        figures.parsOneDigit = true;
        figures.chosen = static_cast<std::int32_t>(i) == chosen;
        for (int hole = 1; hole <= 18; ++hole) {
            const int par = CoursePar(course, hole);
            figures.par[hole - 1] = par;
            figures.parTotal += par;
            figures.parsOneDigit = figures.parsOneDigit && par >= 0 && par <= 9;
        }
        if (figures.parsOneDigit) {
            for (int load = 0; load < CELL_LOADS; ++load)
                for (int lane = 0; lane < LANES; ++lane) {
                    const int hole = HoleOfLane(load, lane);
                    figures.parLanes[load][lane] =
                        hole < 0 ? NOT_A_HOLE : static_cast<unsigned char>(figures.par[hole]);
                }
            for (const int par : figures.par)
                if (par >= 3 && par <= 5)
                    ++figures.parHoles[par - 3];
        }
        figures_.push_back(figures);
    }
}
