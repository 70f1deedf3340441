// Inside the catalogue: the pieces each resources/*.cpp file defines and
// catalogue.cpp gathers into the one ResourceCatalogue. Not for the rest of
// the program, which asks the platform for resources by id.
#pragma once

#include <cstddef>

#include "platform/window/pm.h"
#include "platform/window/pmres.h"
#include "resources/catalogue.h"

// The frame style every dialog has.
constexpr ULONG DIALOG_FRAME_STYLE = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
// Frame flags of a dialog with a title bar; the others have 0.
constexpr ULONG DIALOG_TITLED = FCF_TITLEBAR | FCF_SYSMENU;

// Control styles shared by the templates.
constexpr ULONG STATIC_CENTRED = WS_VISIBLE | WS_GROUP | SS_TEXT | DT_CENTER | DT_VCENTER;
constexpr ULONG STATIC_LEFT = WS_VISIBLE | WS_GROUP | SS_TEXT | DT_LEFT | DT_VCENTER;
constexpr ULONG STATIC_ICON = WS_VISIBLE | WS_GROUP | SS_ICON;
constexpr ULONG BUTTON = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON;
constexpr ULONG BUTTON_DEFAULT = BUTTON | BS_DEFAULT;
constexpr ULONG LIST_SINGLE = WS_VISIBLE | WS_TABSTOP;

// menu.cpp
extern const MenuTemplate actionBarMenu;

// dialogs_golfer.cpp, dialogs_course.cpp, dialogs_rounds.cpp,
// dialogs_notices.cpp, dialogs_stats.cpp
extern const DlgTemplate golferAdditionTemplate;
extern const DlgTemplate golferChooseTemplate;
extern const DlgTemplate golferDeleteTemplate;
extern const DlgTemplate courseAdditionTemplate;
extern const DlgTemplate courseChooseTemplate;
extern const DlgTemplate courseDeleteTemplate;
extern const DlgTemplate roundAdditionTemplate;
extern const DlgTemplate roundsListSmallTemplate;
extern const DlgTemplate roundsListMediumTemplate;
extern const DlgTemplate roundsListLargeTemplate;
extern const DlgTemplate roundSelectionSmallTemplate;
extern const DlgTemplate roundSelectionMediumTemplate;
extern const DlgTemplate roundSelectionLargeTemplate;
extern const DlgTemplate statisticsTemplate;
extern const DlgTemplate aboutTemplate;
extern const DlgTemplate noticeGolferAndCourseTemplate;
extern const DlgTemplate noticeGolferTemplate;
extern const DlgTemplate noticeCourseTemplate;
extern const DlgTemplate noticeNotEnoughRoundsTemplate;

// tables.cpp
extern const StringTemplate stringTable[];
extern const std::size_t stringTableCount;
extern const StringTemplate messageTable[];
extern const std::size_t messageTableCount;
extern const HelpTableTemplate helpTables[];
extern const std::size_t helpTableCount;

// images.cpp (made at build time from resources/picture.bmp and
// resources/icon.ico)
extern const unsigned char pictureBmp[];
extern const std::size_t pictureBmpSize;
extern const unsigned char iconIco[];
extern const std::size_t iconIcoSize;

// The number of elements of a constant array.
template <typename T, std::size_t N> constexpr std::size_t CountOf(const T (&)[N])
{
    return N;
}
