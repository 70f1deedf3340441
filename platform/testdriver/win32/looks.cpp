// The test driver's Win32 part for starting the window system in a test
// program, for what only a window's pixels and a screen reader tell, for
// pull-downs (on a fiber of their own: wmenus.cpp), the help window and
// timers. The tests above the platform ask these through testdriver.h and
// never see a Windows handle.
#include "platform/system/cp437.h"
#include "platform/testdriver/win32/driverinternal.h"
#include "platform/window/win32/wincore.h"

namespace pmtest
{

struct Session::Toolkit {
};

Session::Session(int &, char **) : toolkit_(std::make_unique<Toolkit>())
{
    // Windows' own windows need nothing started; Wine's graphics driver
    // (null for tests) is the prefix's choice.
    pm::EnsureWindowSystem();
    InstallHooks();
}

Session::~Session()
{
    CloseMenus();
}

ListLook LookOfList(HWND list)
{
    ListLook look;
    pm::WindowRecord *r = pm::Find(list);
    if (!r || r->kind != pm::WindowKind::ListBox || !r->native)
        return look;
    const wd::FontLook font = wd::FontOfWindow(r->native);
    look.fontPixels = font.pixels;
    look.fixedPitch = font.fixedPitch;
    look.fontFamily = wd::ToUtf8(font.family);
    wd::ScrollLook(r->native, look.textWidth, look.verticalScrollBar, look.horizontalScrollRange);
    return look;
}

int WindowWidth(HWND window)
{
    wn::Native w = pm::NativeOf(window);
    if (!w)
        return 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    wd::WindowRect(w, x, y, cx, cy);
    return cx;
}

double TextWidth(HWND control, const std::string &utf8)
{
    wn::Native w = pm::NativeOf(control);
    return w ? wd::TextWidth(w, wd::FromUtf8(utf8)) : 0.0;
}

// ---- pull-downs -----------------------------------------------------------------

void AltKey(HWND window, char letter)
{
    wn::Native w = pm::NativeOf(window);
    if (!w) {
        Fail("AltKey: no such window");
        return;
    }
    wn::Native top = pm::NativeOf(pm::TopLevelOf(window));
    if (top && wn::Active() != top)
        wn::Activate(top);
    wn::Native target = wn::Focused() ? wn::Focused() : w;
    const wd::Modifiers alt{false, false, true};
    // The key alone: TranslateMessage in the backend's loop makes its
    // WM_SYSCHAR, as for a user's key.
    wd::StartOnMenuFiber(
        [&] {
            wd::Press(target, wd::Vk::Letter, alt, letter);
            wd::Release(target, wd::Vk::Letter, alt, letter);
            wd::ReleaseModifiers();
        },
        Settle);
}

bool TypeInMenu(const std::string &cp437)
{
    for (char c : cp437) {
        wn::Native popup = wd::OpenPullDown();
        if (!popup || !wd::MenuFiberWaiting())
            return false;
        const auto ch = static_cast<wchar_t>(Cp437ToUnicode(static_cast<unsigned char>(c)));
        wd::ResumeMenuFiber([popup, ch] { wd::PostCharacter(popup, ch, false); });
    }
    return true;
}

bool MenuOpen()
{
    return wd::OpenPullDown() != nullptr;
}

double MenuTextWidth(const std::string &utf8)
{
    return MenuOpen() ? wd::MenuTextWidth(wd::FromUtf8(utf8)) : 0.0;
}

Ink LowestInkOfMenuItem(HWND, USHORT id)
{
    Ink ink;
    ink.found = wd::InkOfPullDownItem(id, ink.row, ink.left, ink.right);
    return ink;
}

void CloseMenus()
{
    for (int attempt = 0; attempt < 10 && wd::MenuFiberWaiting(); ++attempt)
        wd::ResumeMenuFiber(wd::EndMenus);
}

// ---- objects, pictures, help --------------------------------------------------------

ToolkitObjects LiveToolkitObjects()
{
    return ToolkitObjects{wd::AllWindows(), wd::TopLevelWindows().size()};
}

Picture ReadPicture(const unsigned char *bytes, std::size_t size, const char *format)
{
    Picture picture;
    wd::Image image;
    const std::string f = format ? format : "";
    if ((f != "BMP" && f != "ICO") || !wd::DecodeImage(bytes, size, f == "ICO", image))
        return picture;
    picture.read = true;
    picture.width = image.width;
    picture.height = image.height;
    picture.depth = image.depth;
    picture.alpha = image.alpha;
    picture.palette = std::move(image.palette);
    picture.pixels = std::move(image.pixels);
    return picture;
}

namespace
{
// The help manager's window: the top-level window whose record is the
// help window's.
wn::Native HelpNative()
{
    for (wn::Native w : wd::TopLevelWindows()) {
        pm::WindowRecord *r = pm::Find(pm::HandleOfNative(w));
        if (r && r->kind == pm::WindowKind::Help && r->native == w)
            return w;
    }
    return nullptr;
}

// The help text (the first edit control, plain or rich) and the Back button.
wn::Native HelpPart(bool back)
{
    wn::Native help = HelpNative();
    if (!help)
        return nullptr;
    for (wn::Native c : wd::Children(help)) {
        const std::wstring cls = wd::ClassName(c);
        if (back && cls == L"Button") {
            std::wstring text = wn::GetText(c);
            std::erase(text, L'&');
            if (text == L"Back")
                return c;
        }
        if (!back && (cls == L"Edit" || cls.rfind(L"RichEdit", 0) == 0 || cls.rfind(L"RICHEDIT", 0) == 0))
            return c;
    }
    return nullptr;
}
} // namespace

HelpView HelpWindow()
{
    HelpView view;
    wn::Native help = HelpNative();
    if (!help)
        return view;
    view.exists = true;
    view.visible = wn::IsVisible(help);
    view.title = wd::ToUtf8(wn::GetText(help));
    if (wn::Native text = HelpPart(false)) {
        std::wstring t = wn::GetText(text);
        std::erase(t, L'\r');
        view.text = wd::ToUtf8(t);
    }
    int x = 0, y = 0;
    wd::WindowRect(help, x, y, view.width, view.height);
    wn::Native back = HelpPart(true);
    view.hasBack = back != nullptr;
    view.backEnabled = back && wn::IsEnabled(back);
    return view;
}

void KeyInHelp(KeyName key)
{
    wn::Native text = HelpPart(false);
    if (!text)
        return;
    if (wn::Focused() != text)
        wn::Focus(text);
    SendNamedKey(text, key);
}

void ClickHelpBack()
{
    if (wn::Native back = HelpPart(true)) {
        wd::PostClick(back, false);
        Settle();
    }
}

void DeleteEndedWindows()
{
    // Windows ends a window at once (DestroyWindow); what is left are the
    // messages about it.
    Settle();
}

void After(int milliseconds, std::function<void()> action)
{
    wd::After(static_cast<unsigned>(std::max(milliseconds, 0)), std::move(action));
}

// ---- what a screen reader finds ---------------------------------------------------------

std::string AccessibleName(HWND window)
{
    wn::Native w = pm::NativeOf(window);
    return w ? wd::ToUtf8(wd::AccessibleName(w)) : std::string();
}

std::string AccessibleDescription(HWND window)
{
    wn::Native w = pm::NativeOf(window);
    return w ? wd::ToUtf8(wd::AccessibleDescription(w)) : std::string();
}

std::string AccessibleRole(HWND window)
{
    wn::Native w = pm::NativeOf(window);
    if (!w)
        return std::string();
    const long role = wd::AccessibleRole(w);
    if (role == 0)
        return std::string();
    // As a screen reader names them: a top-level window's client is the
    // frame itself, a child window's a filler.
    switch (wd::RoleOf(role)) {
    case wd::Role::Window:
        return "frame";
    case wd::Role::Client:
        return wd::IsChild(w) ? "filler" : "frame";
    case wd::Role::Pane:
        return "filler";
    case wd::Role::Dialog:
        return "dialog";
    case wd::Role::Alert:
        return "alert";
    case wd::Role::StatusBar:
        return "status bar";
    default:
        return "other";
    }
}

std::string StatusBarText(HWND window)
{
    wn::Native w = pm::NativeOf(window);
    return w ? wd::ToUtf8(wd::StatusBarName(w)) : std::string();
}

bool Grab(HWND window, const std::string &pngPath, double scale)
{
    wn::Native w = pm::NativeOf(window);
    return w && scale > 0 && wd::GrabWindow(w, wd::FromUtf8(pngPath), scale);
}

} // namespace pmtest
