// The golfer register's dialogs: Golfer Addition (800), Golfer Choose (303)
// and Golfer Delete (321). Controls are listed in tab order; positions are
// dialog units of the lower-left corner from the dialog's lower-left corner.
#include "resources/templates.h"

namespace
{

// First and last name: left-aligned, scrolling as the user types.
constexpr ULONG NAME_FIELD = WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL;

const DlgItemTemplate golferAdditionItems[] = {
    {WC_STATIC, 401, "First Name", STATIC_LEFT, 10, 60, 60, 8, nullptr},
    {WC_ENTRYFIELD, ID_GOLFER_FIRST_NAME, "", NAME_FIELD, 92, 62, 76, 8, nullptr},
    {WC_STATIC, 402, "Last Name", STATIC_LEFT, 10, 40, 60, 8, nullptr},
    {WC_ENTRYFIELD, ID_GOLFER_LAST_NAME, "", NAME_FIELD, 92, 42, 96, 8, nullptr},
    {WC_BUTTON, 1, "OK", BUTTON, 9, 9, 43, 20, nullptr},
    {WC_BUTTON, 2, "Cancel", BUTTON_DEFAULT, 61, 9, 43, 20, nullptr},
};

const DlgItemTemplate golferChooseItems[] = {
    {WC_LISTBOX, ID_GOLFER_CHOOSE_LIST, "", LIST_SINGLE, 10, 28, 200, 76, nullptr},
    {WC_BUTTON, 2, "Cancel", BUTTON_DEFAULT, 8, 4, 43, 20, nullptr},
};

const DlgItemTemplate golferDeleteItems[] = {
    {WC_LISTBOX, ID_GOLFER_DELETE_LIST, "", LIST_SINGLE, 10, 30, 190, 50, nullptr},
    {WC_BUTTON, 1, "OK", BUTTON, 8, 6, 43, 20, nullptr},
    {WC_BUTTON, 2, "Cancel", BUTTON_DEFAULT, 59, 6, 43, 20, nullptr},
};

} // namespace

const DlgTemplate golferAdditionTemplate = {
    DLG_GOLFER_ADDITION,
    "Golfer Addition",
    DIALOG_TITLED,
    DIALOG_FRAME_STYLE,
    0,
    0,
    220,
    84,
    golferAdditionItems,
    CountOf(golferAdditionItems),
};

const DlgTemplate golferChooseTemplate = {
    DLG_GOLFER_CHOOSE,
    "Golfer Choose",
    DIALOG_TITLED,
    DIALOG_FRAME_STYLE,
    0,
    0,
    220,
    108,
    golferChooseItems,
    CountOf(golferChooseItems),
};

const DlgTemplate golferDeleteTemplate = {
    DLG_GOLFER_DELETE,
    "Golfer Delete",
    DIALOG_TITLED,
    DIALOG_FRAME_STYLE,
    0,
    0,
    220,
    84,
    golferDeleteItems,
    CountOf(golferDeleteItems),
};
