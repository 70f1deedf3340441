// The program's resource catalogue, handed over once at start-up, the
// look-ups by id that every "load from the program file" goes through, and
// the size of a dialog unit by the screen's width class.
#include "platform/window/pmres.h"

#include "platform/window/pminternal.h"

// The window classes of dialog templates, by the old platform's names.
const PCSZ WC_FRAME = "#1";
const PCSZ WC_BUTTON = "#3";
const PCSZ WC_MENU = "#4";
const PCSZ WC_STATIC = "#5";
const PCSZ WC_ENTRYFIELD = "#6";
const PCSZ WC_LISTBOX = "#7";

namespace
{

const ResourceCatalogue *programResources = nullptr;

template <typename T> const T *FindById(const T *items, std::size_t count, ULONG id)
{
    for (std::size_t i = 0; i < count; ++i)
        if (items[i].id == id)
            return &items[i];
    return nullptr;
}

struct ScreenClass {
    LONG below; // the class holds screens narrower than this
    DialogUnits units;
};
constexpr ScreenClass screenClasses[] = {{800, {1.58, 1.80}}, {1024, {1.96, 2.20}}, {0, {2.44, 2.75}}};

} // namespace

DialogUnits DialogUnitsFor(LONG screenWidth)
{
    for (const ScreenClass &c : screenClasses)
        if (c.below == 0 || screenWidth < c.below)
            return c.units;
    return screenClasses[0].units;
}

void WinSetProgramResources(const ResourceCatalogue *catalogue)
{
    programResources = catalogue;
}

const ResourceCatalogue *WinQueryProgramResources()
{
    return programResources;
}

const MenuTemplate *WinFindMenuTemplate(ULONG id)
{
    return programResources ? FindById(programResources->menus, programResources->menuCount, id) : nullptr;
}

const DlgTemplate *WinFindDlgTemplate(ULONG id)
{
    return programResources ? FindById(programResources->dialogs, programResources->dialogCount, id)
                            : nullptr;
}

const HelpTableTemplate *WinFindHelpTable(ULONG id)
{
    return programResources ? FindById(programResources->helpTables, programResources->helpTableCount, id)
                            : nullptr;
}

const ImageTemplate *WinFindBitmap(ULONG id)
{
    return programResources ? FindById(programResources->bitmaps, programResources->bitmapCount, id)
                            : nullptr;
}

const ImageTemplate *WinFindIcon(ULONG id)
{
    return programResources ? FindById(programResources->icons, programResources->iconCount, id) : nullptr;
}

namespace
{

// Text `id` of a string or message table into buffer (at most max - 1
// bytes and a NUL); the number of bytes, 0 (and "") when there is none.
LONG LoadText(const StringTemplate *table, std::size_t count, ULONG id, LONG max, PSZ buffer)
{
    const StringTemplate *t = table ? FindById(table, count, id) : nullptr;
    const char *text = t && t->text ? t->text : "";
    if (max <= 0 || !buffer)
        return 0;
    LONG n = 0;
    for (; n < max - 1 && text[n] != '\0'; ++n)
        buffer[n] = text[n];
    buffer[n] = '\0';
    return n;
}

} // namespace

LONG WinLoadString(HAB, HMODULE, ULONG id, LONG cchMax, PSZ pchBuffer)
{
    const ResourceCatalogue *c = programResources;
    return LoadText(c ? c->strings : nullptr, c ? c->stringCount : 0, id, cchMax, pchBuffer);
}

LONG WinLoadMessage(HAB, HMODULE, ULONG id, LONG cchMax, PSZ pchBuffer)
{
    const ResourceCatalogue *c = programResources;
    return LoadText(c ? c->messages : nullptr, c ? c->messageCount : 0, id, cchMax, pchBuffer);
}
