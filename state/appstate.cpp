// The application state: the chosen golfer and course.
#include "state/appstate.h"

#include <cstring>

AppState appState;

namespace
{

// Copies text into a field of `size` bytes: at most size - 1 characters,
// then NUL bytes to the end.
void PutText(char *field, std::size_t size, const char *text)
{
    std::size_t n = std::strlen(text);
    if (n > size - 1)
        n = size - 1;
    std::memcpy(field, text, n);
    std::memset(field + n, 0, size - n);
}

} // namespace

bool GolferChosen()
{
    return std::strcmp(appState.chosenGolfer, GOLFER_NOT_CHOSEN) != 0;
}

bool CourseChosen()
{
    return std::strcmp(appState.chosenCourse, COURSE_NOT_CHOSEN) != 0;
}

void SetChosenGolfer(const char *name)
{
    PutText(appState.chosenGolfer, sizeof appState.chosenGolfer, name);
}

void SetChosenCourse(const char *name)
{
    PutText(appState.chosenCourse, sizeof appState.chosenCourse, name);
}
