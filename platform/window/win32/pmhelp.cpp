// The help window on Win32, the contract's side: the help manager
// (pmhelpmanager.cpp) makes one per help instance on its first panel; this
// file keeps its window record, the panels it went through (for Back) and
// the window to give the focus back to when it closes, and turns a panel
// into the page whelp.cpp shows. Also here: the help manager's files and
// folders on this backend (the working directory, then the program's own
// folder, where the installer puts the help library).
#include <algorithm>

#include "platform/window/pmhelpmanager.h"
#include "platform/window/win32/helpwindow.h"
#include "platform/window/win32/whelp.h"
#include "platform/window/win32/wincore.h"

namespace
{

// The panel the Contents button shows.
constexpr USHORT CONTENTS_PANEL = 1;

class Win32HelpWindow;
// The help windows alive, oldest first.
std::vector<Win32HelpWindow *> &Windows()
{
    static std::vector<Win32HelpWindow *> windows;
    return windows;
}

class Win32HelpWindow : public pm::HelpWindow
{
  public:
    Win32HelpWindow(std::shared_ptr<const HelpLibrary> library, HWND record)
        : library(std::move(library)), record(record)
    {
        Windows().push_back(this);
    }

    ~Win32HelpWindow() override
    {
        auto &windows = Windows();
        windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
        void *native = pm::NativeOf(record);
        bool wasVisible = native && wn::IsVisible(native);
        WinDestroyWindow(record);
        if (wasVisible)
            pm::ReturnFocus(previous, NULLHANDLE);
    }

    void Display(USHORT id) override
    {
        if (!Show(id, true))
            return;
        void *native = pm::NativeOf(record);
        if (!native)
            return;
        HWND active = pm::ActiveTopLevel();
        if (!wn::IsVisible(native) && active != record)
            previous = active;
        wn::Show(native, true);
        wn::Activate(native);
        wn::FocusHelpText(native);
    }

    // What the reader did in the window.
    void Event(wn::HelpEvent event, unsigned panel)
    {
        switch (event) {
        case wn::HelpEvent::Follow:
            if (panel <= 0xFFFF)
                Show(static_cast<USHORT>(panel), true);
            break;
        case wn::HelpEvent::Back:
            if (history.size() > 1) {
                history.pop_back();
                Show(history.back(), false);
            }
            break;
        case wn::HelpEvent::Contents:
            Show(CONTENTS_PANEL, true);
            break;
        case wn::HelpEvent::Closed:
            pm::ReturnFocus(previous, NULLHANDLE);
            break;
        }
    }

    HWND Record() const { return record; }
    bool CanGoBack() const { return history.size() > 1; }

  private:
    // Shows panel `id`; false when the library lacks it.
    bool Show(USHORT id, bool remember)
    {
        const HelpPanel *panel = FindHelpPanel(*library, id);
        void *native = pm::NativeOf(record);
        if (!panel || !native)
            return false;
        if (remember && (history.empty() || history.back() != id))
            history.push_back(id);
        wn::HelpPage page;
        std::vector<HelpTextLink> placed;
        page.text = HelpPanelText(*panel, &placed);
        // A link to a panel the library lacks stays plain words. Below the
        // text, one button a panel the links lead to, in the order they come.
        std::vector<USHORT> seen;
        for (const HelpTextLink &link : placed) {
            if (!FindHelpPanel(*library, link.target))
                continue;
            page.spans.push_back(wn::HelpSpan{link.target, link.begin, link.length});
            if (std::find(seen.begin(), seen.end(), link.target) != seen.end())
                continue;
            seen.push_back(link.target);
            page.links.push_back(wn::HelpLink{link.target, page.text.substr(link.begin, link.length)});
        }
        page.canGoBack = history.size() > 1;
        wn::ShowHelpPage(native, page);
        return true;
    }

    std::shared_ptr<const HelpLibrary> library;
    HWND record;
    std::vector<USHORT> history;
    HWND previous = NULLHANDLE;
};

Win32HelpWindow *WindowOfRecord(HWND record)
{
    for (Win32HelpWindow *window : Windows())
        if (window->Record() == record)
            return window;
    return nullptr;
}

Win32HelpWindow *WindowOfNative(void *native)
{
    for (Win32HelpWindow *window : Windows())
        if (pm::NativeOf(window->Record()) == native)
            return window;
    return nullptr;
}

// The help window's record: WM_CLOSE hides the window as its close box
// does (the default would end the program).
MRESULT HelpWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CLOSE) {
        void *native = pm::NativeOf(hwnd);
        if (Win32HelpWindow *window = WindowOfRecord(hwnd); window && native && wn::IsVisible(native)) {
            wn::Show(native, false);
            window->Event(wn::HelpEvent::Closed, 0);
        }
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace

void wn::OnHelpEvent(Native help, HelpEvent event, unsigned panel)
{
    if (Win32HelpWindow *window = WindowOfNative(help))
        window->Event(event, panel);
}

std::unique_ptr<pm::HelpWindow> pm::MakeHelpWindow(std::shared_ptr<const HelpLibrary> library,
                                                   const std::string &title, const RECTL &coverPage)
{
    EnsureWindowSystem();
    // The platform's pixels are the screen's; the default size is in
    // logical ones.
    int x, y, cx, cy;
    wn::WorkArea(x, y, cx, cy);
    const double scale = wn::PixelsPerLogical();
    HelpRect place =
        HelpWindowPlace(coverPage, HelpRect{x, y, cx, cy}, static_cast<int>(DEFAULT_HELP_WIDTH * scale),
                        static_cast<int>(DEFAULT_HELP_HEIGHT * scale));
    void *native = wn::CreateHelpWindow(Widen437(title), place.x, place.y, place.cx, place.cy,
                                        wn::FontOf(DialogFontPixels(), false));
    if (!native)
        return nullptr;
    HWND record =
        CreateWindowRecord(WindowKind::Help, HWND_DESKTOP, NULLHANDLE, 0, 0, HelpWindowProc, native);
    if (WindowRecord *r = Find(record))
        r->text = title;
    return std::make_unique<Win32HelpWindow>(std::move(library), record);
}

bool pm::HelpFileExists(const std::string &path)
{
    return wn::FileExists(path);
}

bool pm::ReadHelpFile(const std::string &path, std::string &bytes)
{
    return wn::ReadWholeFile(path, bytes);
}

bool pm::IsAbsoluteHelpPath(const std::string &name)
{
    return wn::IsAbsolutePath(name);
}

void pm::WarnHelpLibrary(const std::string &path, const std::string &error)
{
    wn::DebugMessage("Help library " + path + ": " + error);
}

std::vector<std::string> pm::DefaultHelpLibraryFolders()
{
    return {wn::WorkingFolder(), wn::ProgramFolder()};
}

pm::HelpWindowFacts pm::NewestHelpWindow()
{
    HelpWindowFacts facts;
    if (Windows().empty())
        return facts;
    const Win32HelpWindow *window = Windows().back();
    void *native = NativeOf(window->Record());
    if (!native)
        return facts;
    facts.exists = true;
    facts.record = window->Record();
    facts.native = native;
    facts.visible = wn::IsVisible(native);
    facts.title = wn::HelpControlText(native);
    facts.text = wn::HelpControlText(wn::HelpPartOf(native, wn::HelpPart::Text));
    facts.selected = wn::HelpSelectedText(wn::HelpPartOf(native, wn::HelpPart::Text));
    int left, top;
    wn::OuterRect(native, left, top, facts.width, facts.height);
    facts.textControl = wn::HelpPartOf(native, wn::HelpPart::Text);
    facts.back = wn::HelpPartOf(native, wn::HelpPart::Back);
    facts.backEnabled = wn::IsEnabled(facts.back);
    facts.links = wn::HelpLinkButtons(native);
    return facts;
}
