// The help manager: help instances over the program's help library, the
// same on every backend (the backend draws the window, pmhelpmanager.h).
//
// A help instance is an object window (no face of its own) whose procedure
// answers HM_DISPLAY_HELP and HM_SET_COVERPAGE_SIZE. Its data, kept here by
// its handle, holds the parsed help library, the help table read from the
// program's resources, the cover-page rectangle, the frame it is associated
// with and its help window.
//
// F1 in a frame, or in a dialog owned by it, reaches the key handler this
// file gives the window layer; the instance associated with that frame
// shows the panel its help table names for the focused control, or else
// the window's extended help panel.
#include "platform/window/pmhelpmanager.h"
#include "platform/window/backend.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "platform/window/pmhelp.h"
#include "platform/window/pminternal.h"
#include "platform/window/pmres.h"

namespace
{

// A help table reference in resource form carries this in its high word.
constexpr USHORT RESOURCE_REFERENCE = 0xFFFF;

const std::vector<std::string> *testFolders = nullptr;

struct HelpInstance {
    std::shared_ptr<HelpLibrary> library = std::make_shared<HelpLibrary>();
    std::string title; // code page 437
    const HelpTableTemplate *helpTable = nullptr;
    RECTL coverPage{0, 0, 0, 0};
    HWND associated = NULLHANDLE;
    std::unique_ptr<pm::HelpWindow> window;
};

// The live help instances by handle.
std::map<HWND, std::unique_ptr<HelpInstance>> &Instances()
{
    static std::map<HWND, std::unique_ptr<HelpInstance>> instances;
    return instances;
}

HelpInstance *InstanceOf(HWND hwnd)
{
    auto it = Instances().find(hwnd);
    return it == Instances().end() ? nullptr : it->second.get();
}

ULONG DisplayPanel(HelpInstance &instance, USHORT id)
{
    if (!FindHelpPanel(*instance.library, id))
        return HMERR_NO_PANEL;
    if (!instance.window)
        instance.window = pm::MakeHelpWindow(instance.library, instance.title, instance.coverPage);
    if (!instance.window)
        return HMERR_NO_PANEL;
    instance.window->Display(id);
    return 0;
}

MRESULT HelpInstanceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    HelpInstance *instance = InstanceOf(hwnd);
    if (!instance)
        return MRFROMLONG(0);
    switch (msg) {
    case HM_DISPLAY_HELP:
        // Only panels named by their number are known to this help manager.
        if (LONGFROMMP(mp2) != HM_RESOURCEID)
            return MRFROMLONG(HMERR_NO_PANEL);
        return MRFROMLONG(DisplayPanel(*instance, SHORT1FROMMP(mp1)));
    case HM_SET_COVERPAGE_SIZE:
        if (const RECTL *rect = static_cast<const RECTL *>(PVOIDFROMMP(mp1)))
            instance->coverPage = *rect;
        return MRFROMLONG(0);
    default:
        return MRFROMLONG(0);
    }
}

// Reads the library `name` from the first folder that has it.
ULONG ReadHelpLibrary(const char *name, HelpLibrary &library)
{
    std::string fileName = name;
    std::string found;
    if (pm::IsAbsoluteHelpPath(fileName)) {
        if (pm::HelpFileExists(fileName))
            found = fileName;
    } else {
        for (const std::string &folder : HelpLibraryFolders()) {
            std::string candidate = folder.empty() ? fileName : folder + "/" + fileName;
            if (pm::HelpFileExists(candidate)) {
                found = candidate;
                break;
            }
        }
    }
    if (found.empty())
        return HMERR_NO_HELP_LIBRARY;
    std::string bytes;
    if (!pm::ReadHelpFile(found, bytes))
        return HMERR_BAD_HELP_LIBRARY;
    std::string error;
    if (!ParseHelpLibrary(bytes, library, error)) {
        pm::WarnHelpLibrary(found, error);
        return HMERR_BAD_HELP_LIBRARY;
    }
    return 0;
}

// The help table an HELPINIT names: only the resource-identifier form.
const HelpTableTemplate *HelpTableOf(PHELPTABLE table)
{
    ULONG reference = static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(table));
    if (HIUSHORT(reference) != RESOURCE_REFERENCE)
        return nullptr;
    return WinFindHelpTable(LOUSHORT(reference));
}

// The panel F1 shows in window `active` with `focus` focused: the help
// table's entry for the window's id (else its first entry), then that
// entry's subtable item for the focused control, else the entry's extended
// help panel. 0 when the table gives none.
//
// Table: entries of 4 words (window id, subtable id, 0xFFFF, extended help
// panel) ending with a window id 0. Subtable: a word giving the words per
// item, then items whose first two words are (item id, panel), ending with
// an item id 0.
USHORT PanelForKey(const HelpTableTemplate &table, USHORT windowId, USHORT focusId)
{
    const USHORT *entry = nullptr;
    for (std::size_t at = 0; at + 4 <= table.count && table.words[at] != 0; at += 4)
        if (!entry || table.words[at] == windowId)
            entry = &table.words[at];
    if (!entry)
        return 0;
    if (entry[2] == RESOURCE_REFERENCE && focusId != 0)
        if (const HelpTableTemplate *sub = WinFindHelpTable(entry[1]); sub && sub->count > 0) {
            std::size_t step = sub->words[0];
            for (std::size_t at = 1; step >= 2 && at + 2 <= sub->count && sub->words[at] != 0; at += step)
                if (sub->words[at] == focusId)
                    return sub->words[at + 1];
        }
    return entry[3];
}

// Whether window `hwnd` is `frame` or lies in or is owned by it.
bool BelongsTo(HWND hwnd, HWND frame)
{
    for (int depth = 0; hwnd != NULLHANDLE && depth < 64; ++depth) {
        if (hwnd == frame)
            return true;
        HWND owner = WinQueryWindow(hwnd, QW_OWNER);
        hwnd = owner != NULLHANDLE ? owner : WinQueryWindow(hwnd, QW_PARENT);
    }
    return false;
}

// F1 in frame or dialog `active`: the panel its help table gives.
void ShowHelpForKey(HWND active)
{
    for (auto &[hwnd, instance] : Instances()) {
        if (instance->associated == NULLHANDLE || !BelongsTo(active, instance->associated))
            continue;
        HWND focus = WinQueryFocus(HWND_DESKTOP);
        USHORT focusId = BelongsTo(focus, active) ? WinQueryWindowUShort(focus, QWS_ID) : 0;
        USHORT panel = PanelForKey(*instance->helpTable, WinQueryWindowUShort(active, QWS_ID), focusId);
        if (panel != 0)
            WinSendMsg(hwnd, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMLONG(HM_RESOURCEID));
        return;
    }
}

} // namespace

pm::HelpRect pm::HelpWindowPlace(const RECTL &cover, const HelpRect &available, int width, int height)
{
    HelpRect area = available;
    if (cover.xRight > cover.xLeft && cover.yTop > cover.yBottom) {
        // The cover page is in the platform's coordinates (origin lower left).
        int screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        int left = std::max<int>(cover.xLeft, available.x);
        int top = std::max<int>(screenHeight - cover.yTop, available.y);
        int right = std::min<int>(cover.xRight, available.x + available.cx);
        int bottom = std::min<int>(screenHeight - cover.yBottom, available.y + available.cy);
        if (right > left && bottom > top)
            area = HelpRect{left, top, right - left, bottom - top};
    }
    HelpRect place;
    place.cx = std::min(width, area.cx);
    place.cy = std::min(height, area.cy);
    place.x = area.x + (area.cx - place.cx) / 2;
    place.y = area.y + (area.cy - place.cy) / 2;
    return place;
}

std::vector<std::string> HelpLibraryFolders()
{
    return testFolders ? *testFolders : pm::DefaultHelpLibraryFolders();
}

void SetHelpLibraryFoldersForTests(const std::vector<std::string> *folders)
{
    testFolders = folders;
}

HWND WinCreateHelpInstance(HAB, PHELPINIT init)
{
    if (!init)
        return NULLHANDLE;
    init->ulReturnCode = 0;
    if (!init->pszHelpLibraryName) {
        init->ulReturnCode = HMERR_BAD_ARGUMENTS;
        return NULLHANDLE;
    }
    auto instance = std::make_unique<HelpInstance>();
    instance->helpTable = HelpTableOf(init->phtHelpTable);
    if (!instance->helpTable) {
        init->ulReturnCode = HMERR_NO_HELP_TABLE;
        return NULLHANDLE;
    }
    if (ULONG rc = ReadHelpLibrary(init->pszHelpLibraryName, *instance->library); rc != 0) {
        init->ulReturnCode = rc;
        return NULLHANDLE;
    }
    instance->title = init->pszHelpWindowTitle ? init->pszHelpWindowTitle : "";

    HWND hwnd = PmCreateObjectWindow(HelpInstanceProc, 0);
    if (hwnd == NULLHANDLE) {
        init->ulReturnCode = HMERR_BAD_ARGUMENTS;
        return NULLHANDLE;
    }
    Instances()[hwnd] = std::move(instance);
    PmSetHelpKeyHandler(ShowHelpForKey);
    return hwnd;
}

BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp)
{
    HelpInstance *instance = InstanceOf(hwndHelpInstance);
    if (!instance || (hwndApp != NULLHANDLE && !WinIsWindow(NULLHANDLE, hwndApp)))
        return FALSE;
    // A frame has one help instance: a new association replaces an old one.
    if (hwndApp != NULLHANDLE)
        for (auto &[hwnd, other] : Instances())
            if (other->associated == hwndApp)
                other->associated = NULLHANDLE;
    instance->associated = hwndApp;
    return TRUE;
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance)
{
    auto &instances = Instances();
    auto it = instances.find(hwndHelpInstance);
    if (it == instances.end())
        return FALSE;
    instances.erase(it); // closes the help window
    if (instances.empty())
        PmSetHelpKeyHandler(nullptr);
    WinDestroyWindow(hwndHelpInstance);
    return TRUE;
}
