// Gathers the pieces of the catalogue (menu.cpp, dialogs_*.cpp, tables.cpp
// and the picture and icon bytes of images.cpp) into one ResourceCatalogue.
#include "resources/catalogue.h"

#include "resources/templates.h"

const ResourceCatalogue &ProgramResources()
{
    // Each piece lives in its own file; the catalogue holds copies of them
    // side by side, made on the first call.
    static const MenuTemplate menus[] = {actionBarMenu};
    static const DlgTemplate dialogs[] = {
        golferChooseTemplate,          golferDeleteTemplate,        golferAdditionTemplate,
        courseChooseTemplate,          courseDeleteTemplate,        courseAdditionTemplate,
        roundAdditionTemplate,         roundsListSmallTemplate,     roundsListMediumTemplate,
        roundsListLargeTemplate,       roundSelectionSmallTemplate, roundSelectionMediumTemplate,
        roundSelectionLargeTemplate,   statisticsTemplate,          aboutTemplate,
        noticeGolferAndCourseTemplate, noticeGolferTemplate,        noticeCourseTemplate,
        noticeNotEnoughRoundsTemplate,
    };
    static const ImageTemplate bitmaps[] = {{IDB_PICTURE, pictureBmp, pictureBmpSize}};
    static const ImageTemplate icons[] = {{IDI_PROGRAM, iconIco, iconIcoSize}};
    static const ResourceCatalogue catalogue = {
        menus,        CountOf(menus),    dialogs,    CountOf(dialogs), stringTable, stringTableCount,
        messageTable, messageTableCount, helpTables, helpTableCount,   bitmaps,     CountOf(bitmaps),
        icons,        CountOf(icons),
    };
    return catalogue;
}
