// The application state: the one process-wide record every part of the
// program reads. It lives for the whole run; nothing of it is saved.
#pragma once

#include "platform/system/dos.h"
#include "platform/window/pm.h"

// The exact texts that stand for "nothing chosen" (spelled so).
inline constexpr char GOLFER_NOT_CHOSEN[] = "Golfer not choosen";
inline constexpr char COURSE_NOT_CHOSEN[] = "Course not choosen";

struct AppState {
    HAB anchorBlock = NULLHANDLE;
    HMQ messageQueue = NULLHANDLE;
    HWND frameWindow = NULLHANDLE;
    HWND clientWindow = NULLHANDLE;
    HWND helpInstance = NULLHANDLE;
    ULONG helpAvailable = 0;
    char chosenGolfer[36] = {}; // at most 35 characters and a NUL
    char chosenCourse[40] = {}; // at most 39 characters and a NUL
    char statusText[80] = {};   // chosenGolfer " @ " chosenCourse
    LONG screenWidth = 0;
    HWND currentDialog = NULLHANDLE;
    ULONG listFilled = 0;
    HBITMAP backgroundBitmap = NULLHANDLE;
};

extern AppState appState;

// A golfer (course) is chosen exactly when the field differs from its
// not-chosen text.
bool GolferChosen();
bool CourseChosen();
// Set the chosen golfer or course, cut to the field's capacity.
void SetChosenGolfer(const char *name);
void SetChosenCourse(const char *name);
