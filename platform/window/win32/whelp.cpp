// The Windows side of the help window (whelp.h): a top-level window of
// standard controls laid out in pixels from its font, the keys that move
// among them, and the help library's file access.
//
// The window is not a dialog, so the dialog manager does not move the focus
// in it: each control is subclassed to take Tab, Shift+Tab, Enter and
// Escape itself (and to drop the characters those keys would type); in the
// text they walk and follow its links. Alt and a button's underlined letter
// presses that button. The window remembers the control that had the focus
// and gives it back when it is activated again; a new page puts the focus
// on the text, at its start.
#include "platform/window/win32/whelp.h"

#include <algorithm>
#include <cctype>

#include "platform/system/win32/utf16.h"
#include "platform/window/win32/wwin.h"

namespace wn
{
namespace
{

// Shows one help page at a time and turns clicks and keys into HelpEvents for the program. Each
// help window owns a HelpState, made in WM_CREATE and freed in WM_NCDESTROY, which HelpProc,
// ControlProc and the public functions reach through the window's user data. Events leave through
// OnHelpEvent, and a page comes in through ShowHelpPage, which replaces the text, the link spans
// and the link buttons and then calls Layout. Enter and mnemonics on buttons are sent on as
// WM_COMMAND, so they end in the same branch of HelpProc as mouse clicks. The path, file and
// screen functions at the end use none of this state.
const wchar_t helpClass[] = L"TallivarHelp";
// Subclasses are told apart by procedure and id together, so setting and removing must use the
// same pair.
constexpr UINT_PTR SUBCLASS_ID = 1;

// Control ids; link buttons count up from FIRST_LINK.
constexpr int ID_TEXT = 101, ID_BACK = 102, ID_CONTENTS = 103, ID_CLOSE = 104, ID_LINKS_LABEL = 105,
              FIRST_LINK = 200;

// A link in the text: where its words stand (UTF-16 positions).
struct Span {
    // What HelpEvent::Follow passes on when this link is chosen.
    unsigned target;
    // Half-open: `end` is one past the last unit. Both count the "\r" that WithCrLf adds, since
    // the edit control counts it too.
    DWORD begin, end;
};

// The data of one help window. `links` and `targets` run in parallel: button i has the id
// FIRST_LINK + i and leads to targets[i], so the two must be cleared and filled together.
struct HelpState {
    // Owned here and replaced only by MakeFont. The controls are merely lent the handle, so after
    // a change each needs a WM_SETFONT.
    HFONT body = nullptr;
    // The resolution `body` is now sized for; the next DPI change scales from it.
    int dpi = 96;
    std::vector<Span> spans;
    std::vector<HWND> links;
    std::vector<unsigned> targets;
    // May name a button that has since been hidden or disabled, so WM_ACTIVATE tests it before
    // use.
    HWND lastFocus = nullptr;

    // A copy of the struct would delete the same font twice, so it is handed about by pointer or
    // reference.
    ~HelpState()
    {
        if (body)
            DeleteObject(body);
    }
};

// Null before WM_CREATE has stored the state and after WM_NCDESTROY has cleared it, hence the
// tests in the callers. It wants the help window itself; from a control, go through TopOf.
HelpState *StateOf(HWND help)
{
    return reinterpret_cast<HelpState *>(GetWindowLongPtrW(help, GWLP_USERDATA));
}

using wsys::FromUtf8;
using wsys::ToUtf8;

// The text control wants Windows' line ends.
std::wstring WithCrLf(const std::wstring &text)
{
    // Expects bare "\n" line ends: a "\r\n" in the input would come out as "\r\r\n".
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\n')
            out += L'\r';
        out += c;
    }
    return out;
}

// Button text: a "&" in the words is shown, not taken as a mnemonic.
std::wstring LiteralButtonText(const std::wstring &words)
{
    // "R&D" becomes "R&&D". ButtonWithMnemonic skips such pairs, so a link button never answers to
    // an Alt letter.
    std::wstring out;
    for (wchar_t c : words) {
        out += c;
        if (c == L'&')
            out += L'&';
    }
    return out;
}

// The text's font from `base` scaled by `scale`.
void MakeFont(HelpState &state, HFONT base, double scale)
{
    // `base` is only read, never kept or deleted, so it stays the caller's. When it is null or not
    // a usable font, the system's message font stands in.
    LOGFONTW lf{};
    if (!base || !GetObjectW(base, sizeof lf, &lf)) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        lf = metrics.lfMessageFont;
    }
    // The sign survives the scaling, and with it the meaning: a negative height measures the
    // characters, a positive one the cell. At 1.5, -12 becomes -18.
    lf.lfHeight = static_cast<LONG>(lf.lfHeight * scale);
    // The new font is made before the old one goes, because on a DPI change `base` is state.body
    // itself.
    HFONT body = CreateFontIndirectW(&lf);
    if (state.body)
        DeleteObject(state.body);
    state.body = body;
}

int LineHeight(HWND w, HFONT font)
{
    HDC dc = GetDC(w);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(w, dc);
    // At least 1, as every distance in Layout is a multiple of this height.
    return std::max(1, static_cast<int>(tm.tmHeight));
}

// The text's width plus one line height of padding on each side, but no less than five line
// heights. With a line of 16, a text 40 wide gives max(72, 80) = 80 and one 60 wide gives 92.
int ButtonWidth(HWND button, HFONT font, int line)
{
    // The extra place is for the terminating null that GetWindowTextW writes; the resize after it
    // cuts the string to what was really copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(button)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(button, text.data(), static_cast<int>(text.size()))));
    HDC dc = GetDC(button);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, 0, 0};
    // Without DT_NOPREFIX a mnemonic's "&" is not measured and "&&" counts as one, just as the
    // button draws them.
    DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(button, dc);
    return std::max<int>(r.right + 2 * line, 5 * line);
}

// Places the controls: the buttons at the foot with the links in rows
// above them, the text above those.
void Layout(HWND help)
{
    // Runs on each WM_SIZE, which can arrive before the state exists; then there is nothing to
    // place yet.
    HelpState *state = StateOf(help);
    if (!state)
        return;
    RECT client{};
    GetClientRect(help, &client);
    const int width = client.right, height = client.bottom;
    const int line = LineHeight(help, state->body);
    // With a line of 16: margin 10, gap 8, button height 28.
    const int margin = line * 2 / 3, gap = line / 2, buttonHeight = line * 7 / 4;
    auto place = [](HWND w, int x, int y, int cx, int cy) {
        // In a very small window the sums below turn negative; the clamp makes such a control
        // empty instead.
        SetWindowPos(w, nullptr, x, y, std::max(cx, 0), std::max(cy, 0), SWP_NOZORDER | SWP_NOACTIVATE);
    };

    const int footY = height - margin - buttonHeight;
    int x = margin;
    for (int id : {ID_BACK, ID_CONTENTS}) {
        HWND b = GetDlgItem(help, id);
        int cx = ButtonWidth(b, state->body, line);
        place(b, x, footY, cx, buttonHeight);
        x += cx + gap;
    }
    HWND close = GetDlgItem(help, ID_CLOSE);
    int closeWidth = ButtonWidth(close, state->body, line);
    place(close, width - margin - closeWidth, footY, closeWidth, buttonHeight);

    // The links flow in rows after their label, as many rows as they need.
    HWND label = GetDlgItem(help, ID_LINKS_LABEL);
    // ButtonWidth's padding is taken off again, since the label has no border, and a gap to the
    // first link is added.
    int labelWidth = ButtonWidth(label, state->body, line) - 2 * line + gap;
    // Two passes: the links' top edge depends on the number of rows, which is known only once
    // every button has been given its row.
    std::vector<int> rowOf(state->links.size()), xOf(state->links.size()), widthOf(state->links.size());
    int row = 0;
    x = margin + labelWidth;
    for (std::size_t i = 0; i < state->links.size(); ++i) {
        // A link with long words is cut to the width of a full row.
        widthOf[i] =
            std::min(ButtonWidth(state->links[i], state->body, line), width - 2 * margin - labelWidth);
        // The second test keeps a row's first button where it is, so no row is left empty. In a
        // width of 400 with margin 10 and labelWidth 98, rows run from 108 to 390: buttons of 120
        // go to 108 and 236, and the third, which would end at 484, starts row 1 at 108.
        if (x + widthOf[i] > width - margin && x > margin + labelWidth) {
            ++row;
            x = margin + labelWidth;
        }
        rowOf[i] = row;
        xOf[i] = x;
        x += widthOf[i] + gap;
    }
    const int rows = state->links.empty() ? 0 : row + 1;
    // Counted up from the foot: with footY 362, gap 8, button height 28 and two rows, 362 - 8 - 2
    // * 36 = 282. Without links this is just footY - gap.
    const int linksY = footY - gap - rows * (buttonHeight + gap);
    for (std::size_t i = 0; i < state->links.size(); ++i)
        place(state->links[i], xOf[i], linksY + rowOf[i] * (buttonHeight + gap), widthOf[i], buttonHeight);
    place(label, margin, linksY + (buttonHeight - line) / 2, labelWidth, line);
    // SW_SHOWNA shows the label without activating anything.
    ShowWindow(label, rows ? SW_SHOWNA : SW_HIDE);

    const int textY = margin;
    place(GetDlgItem(help, ID_TEXT), margin, textY, width - 2 * margin,
          (rows ? linksY : footY - gap) - textY);
}

// Works from the help window too, which is its own root.
HWND TopOf(HWND control)
{
    return GetAncestor(control, GA_ROOT);
}

// Hides the window and keeps it, with its page and state, for the next showing. The visibility
// test makes a second call do nothing, so Closed is told once per closing.
void CloseHelp(HWND help)
{
    if (!IsWindowVisible(help))
        return;
    ShowWindow(help, SW_HIDE);
    OnHelpEvent(N(help), HelpEvent::Closed, 0);
}

// The button whose underlined letter is `c`, null when none.
HWND ButtonWithMnemonic(HWND help, wchar_t c)
{
    // Hidden and disabled buttons are passed over, so Back's letter does nothing while there is no
    // page to go back to.
    for (HWND w = GetWindow(help, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (!IsWindowVisible(w) || !IsWindowEnabled(w) || GetDlgCtrlID(w) == ID_TEXT ||
            GetDlgCtrlID(w) == ID_LINKS_LABEL)
            continue;
        wchar_t text[256];
        int n = GetWindowTextW(w, text, 256);
        for (int i = 0; i + 1 < n; ++i) {
            // A doubled "&" is a shown character and both halves are skipped. The first single one
            // decides: if its letter is not `c`, the rest of the text is not searched.
            if (text[i] == L'&' && text[i + 1] == L'&') {
                ++i;
            } else if (text[i] == L'&') {
                // Given a value whose high word is zero, CharUpperW converts that one character
                // and returns it in place of a pointer, so comparing the results ignores case.
                if (CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(text[i + 1]))) ==
                    CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(c))))
                    return w;
                break;
            }
        }
    }
    return nullptr;
}

// Sends what the button itself would send when clicked. SendMessageW waits, so HelpProc has dealt
// with the press by the time this returns.
void Press(HWND button)
{
    SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

// `begin` is never after `end`; the two are equal when there is only a caret.
void Selection(HWND text, DWORD &begin, DWORD &end)
{
    SendMessageW(text, EM_GETSEL, reinterpret_cast<WPARAM>(&begin), reinterpret_cast<LPARAM>(&end));
}

// Tab in the text selects its next link (Shift+Tab the one before); false
// when there is none that way.
bool SelectLink(HWND text, bool back)
{
    HelpState *state = StateOf(TopOf(text));
    if (!state)
        return false;
    DWORD begin = 0, end = 0;
    Selection(text, begin, end);
    const Span *chosen = nullptr;
    // Looks for the nearest link by position, so the spans need no order. With links at 10-15 and
    // 30-34 and the caret at 0, Tab selects 10-15, then 30-34, then finds none; Shift+Tab from
    // 30-34 goes back to 10-15.
    for (const Span &span : state->spans) {
        bool exact = span.begin == begin && span.end == end;
        // The link already selected is left out, or Tab would choose it again for ever.
        if (!back && (exact ? false : span.begin >= begin) && (!chosen || span.begin < chosen->begin))
            chosen = &span;
        if (back && span.begin < begin && (!chosen || span.begin > chosen->begin))
            chosen = &span;
    }
    // Past the links the selection goes, so that coming back starts anew.
    if (!chosen) {
        SendMessageW(text, EM_SETSEL, 0, 0);
        return false;
    }
    SendMessageW(text, EM_SETSEL, chosen->begin, chosen->end);
    SendMessageW(text, EM_SCROLLCARET, 0, 0);
    return true;
}

// Follows the link the selection or the caret is on; false when none.
bool FollowLinkAtSelection(HWND text)
{
    HWND help = TopOf(text);
    HelpState *state = StateOf(help);
    if (!state)
        return false;
    DWORD begin = 0, end = 0;
    Selection(text, begin, end);
    for (const Span &span : state->spans)
        if (begin >= span.begin && end <= span.end && begin < span.end) {
            OnHelpEvent(N(help), HelpEvent::Follow, span.target);
            return true;
        }
    return false;
}

LRESULT CALLBACK ControlProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR)
{
    const bool isText = GetDlgCtrlID(w) == ID_TEXT;
    switch (msg) {
    case WM_KEYDOWN:
        if (wp == VK_TAB) {
            // GetKeyState sets the top bit while the key is down, which makes the result negative.
            const bool back = GetKeyState(VK_SHIFT) < 0;
            if (isText && SelectLink(w, back))
                return 0;
            // GetNextDlgTabItem needs no real dialog, only children with WS_TABSTOP. It goes by
            // their z-order, wraps round at the ends and skips hidden and disabled ones.
            HWND next = GetNextDlgTabItem(TopOf(w), w, back);
            if (next)
                SetFocus(next);
            return 0;
        }
        if (wp == VK_ESCAPE) {
            CloseHelp(TopOf(w));
            return 0;
        }
        if (wp == VK_RETURN) {
            if (isText)
                FollowLinkAtSelection(w);
            else
                Press(w);
            return 0;
        }
        break;
    case WM_LBUTTONDBLCLK:
        if (isText) {
            // The control goes first, because its own handling makes the selection that
            // FollowLinkAtSelection reads.
            LRESULT result = DefSubclassProc(w, msg, wp, lp);
            FollowLinkAtSelection(w);
            return result;
        }
        break;
    case WM_CHAR:
        // These arrive as messages of their own even though the key-down was taken above; 0x1B is
        // Escape.
        if (wp == L'\t' || wp == L'\r' || wp == 0x1B)
            return 0;
        break;
    case WM_SYSCHAR:
        if (HWND button = ButtonWithMnemonic(TopOf(w), static_cast<wchar_t>(wp))) {
            SetFocus(button);
            Press(button);
            return 0;
        }
        // With no matching button the key goes on to Windows, so Alt+Space still opens the system
        // menu.
        break;
    case WM_SETFOCUS:
        // Only noted here; the control still gets the message below, which it needs to show its
        // caret or focus mark.
        if (HelpState *state = StateOf(TopOf(w)))
            state->lastFocus = w;
        break;
    case WM_NCDESTROY:
        // The subclass has to come off before the window is gone, and this is the last message it
        // gets.
        RemoveWindowSubclass(w, ControlProc, SUBCLASS_ID);
        break;
    default:
        break;
    }
    return DefSubclassProc(w, msg, wp, lp);
}

HWND MakeControl(HWND help, const wchar_t *cls, const std::wstring &text, DWORD style, int id, HFONT font)
{
    // For a child window the menu parameter carries the control's id. The size stays zero until
    // Layout runs.
    HWND w = CreateWindowExW(0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, help,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetWindowSubclass(w, ControlProc, SUBCLASS_ID, 0);
    return w;
}

void FocusText(HWND help)
{
    // Taking the focus passes through ControlProc, so the text also becomes lastFocus.
    HWND text = GetDlgItem(help, ID_TEXT);
    SetFocus(text);
    SendMessageW(text, EM_SETSEL, 0, 0);
    SendMessageW(text, EM_SCROLLCARET, 0, 0);
}

LRESULT CALLBACK HelpProc(HWND help, UINT msg, WPARAM wp, LPARAM lp)
{
    HelpState *state = StateOf(help);
    switch (msg) {
    case WM_CREATE: {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lp);
        state = new HelpState;
        // Stored before any control is made, since ControlProc and Layout look the state up
        // through the window.
        SetWindowLongPtrW(help, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
        MakeFont(*state, static_cast<HFONT>(create->lpCreateParams), 1.0);
        state->dpi = ScreenDpi();
        // New child windows go to the bottom of the z-order, so the order of these calls is the
        // tab order: text, Back, Contents, Close.
        MakeControl(help, L"EDIT", L"",
                    WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                    ID_TEXT, state->body);
        MakeControl(help, L"STATIC", L"Related topics:", SS_LEFT, ID_LINKS_LABEL, state->body);
        MakeControl(help, L"BUTTON", L"&Back", WS_TABSTOP | BS_PUSHBUTTON, ID_BACK, state->body);
        MakeControl(help, L"BUTTON", L"C&ontents", WS_TABSTOP | BS_PUSHBUTTON, ID_CONTENTS, state->body);
        MakeControl(help, L"BUTTON", L"&Close", WS_TABSTOP | BS_PUSHBUTTON, ID_CLOSE, state->body);
        return 0;
    }
    case WM_SIZE:
        Layout(help);
        return 0;
    case WM_COMMAND: {
        int id = LOWORD(wp);
        // The edit control sends its own notifications through WM_COMMAND; they are left to the
        // default handling.
        if (HIWORD(wp) != BN_CLICKED)
            break;
        if (id == ID_BACK)
            OnHelpEvent(N(help), HelpEvent::Back, 0);
        else if (id == ID_CONTENTS)
            OnHelpEvent(N(help), HelpEvent::Contents, 0);
        else if (id == ID_CLOSE)
            CloseHelp(help);
        else if (state && id >= FIRST_LINK &&
                 static_cast<std::size_t>(id - FIRST_LINK) < state->targets.size())
            OnHelpEvent(N(help), HelpEvent::Follow,
                        state->targets[static_cast<std::size_t>(id - FIRST_LINK)]);
        return 0;
    }
    case WM_ACTIVATE:
        // Back to the control that had the focus, else the text.
        if (LOWORD(wp) != WA_INACTIVE && state) {
            // Returning 0 below keeps DefWindowProcW from giving the focus to the window itself,
            // where no control would see the keys.
            HWND last = state->lastFocus;
            if (last && IsWindow(last) && IsWindowVisible(last) && IsWindowEnabled(last))
                SetFocus(last);
            else
                FocusText(help);
            return 0;
        }
        break;
    case WM_CLOSE:
        CloseHelp(help);
        return 0;
    case 0x02E0: // WM_DPICHANGED: take the size offered, scale the fonts
        if (state) {
            int dpi = LOWORD(wp);
            // From 96 to 144 the scale is 1.5. Storing the new dpi afterwards makes the next
            // change relative to this one.
            double scale = state->dpi > 0 ? static_cast<double>(dpi) / state->dpi : 1.0;
            MakeFont(*state, state->body, scale);
            state->dpi = dpi;
            for (HWND w = GetWindow(help, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
                SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(state->body), TRUE);
            const RECT *r = reinterpret_cast<const RECT *>(lp);
            SetWindowPos(help, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            // Called outright, because a rectangle of unchanged size brings no WM_SIZE although
            // the font is new.
            Layout(help);
        }
        return 0;
    case WM_NCDESTROY:
        // The children are already destroyed by now, so no ControlProc can still need the state.
        delete state;
        SetWindowLongPtrW(help, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcW(help, msg, wp, lp);
}

void RegisterHelpClass()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSW wc{};
    wc.lpfnWndProc = HelpProc;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = helpClass;
    // Set only on success, so a failed registration is tried again at the next call.
    registered = RegisterClassW(&wc) != 0;
}

} // namespace

// `font` may be null and stays the caller's; it travels as the create parameter to WM_CREATE,
// which runs inside CreateWindowExW. The window starts hidden, as its style lacks WS_VISIBLE.
Native CreateHelpWindow(const std::wstring &title, int x, int y, int cx, int cy, void *font)
{
    RegisterHelpClass();
    HWND help = CreateWindowExW(0, helpClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, cx,
                                cy, nullptr, nullptr, Instance(), font);
    if (help)
        Layout(help);
    return N(help);
}

void ShowHelpPage(Native native, const HelpPage &page)
{
    HWND help = W(native);
    HelpState *state = StateOf(help);
    if (!state)
        return;
    // Asked first, as only an active help window may take the focus at the end. Otherwise
    // lastFocus stays null and the next activation goes to the text.
    const bool focused = GetActiveWindow() == help;
    // The links go; the focus must not go with them.
    if (std::find(state->links.begin(), state->links.end(), GetFocus()) != state->links.end())
        SetFocus(GetDlgItem(help, ID_TEXT));
    // DestroyWindow sends WM_NCDESTROY to each button, which takes its subclass off.
    for (HWND link : state->links)
        DestroyWindow(link);
    state->links.clear();
    state->targets.clear();
    state->lastFocus = nullptr;

    SetWindowTextW(GetDlgItem(help, ID_TEXT), WithCrLf(FromUtf8(page.text)).c_str());
    state->spans.clear();
    for (const HelpSpan &span : page.spans) {
        // Turns a byte offset in the UTF-8 page into a position in the edit control by converting
        // everything before it. In "one\ntwo" byte 4 becomes 5, for the added "\r"; in "éé\nab"
        // byte 5 becomes 4. Offsets must fall between whole characters, and a start beyond the
        // text makes substr throw.
        auto at = [&](std::size_t bytes) {
            return static_cast<DWORD>(WithCrLf(FromUtf8(page.text.substr(0, bytes))).size());
        };
        state->spans.push_back(Span{span.target, at(span.begin), at(span.begin + span.length)});
    }
    // In the tab order the links come after the text, in the order they
    // appear in it.
    HWND after = GetDlgItem(help, ID_TEXT);
    for (std::size_t i = 0; i < page.links.size(); ++i) {
        HWND link = MakeControl(help, L"BUTTON", LiteralButtonText(FromUtf8(page.links[i].words)),
                                WS_TABSTOP | BS_PUSHBUTTON, FIRST_LINK + static_cast<int>(i), state->body);
        // A new button would land behind Close; this moves it directly behind the text or the link
        // before it.
        SetWindowPos(link, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = link;
        state->links.push_back(link);
        state->targets.push_back(page.links[i].target);
    }
    EnableWindow(GetDlgItem(help, ID_BACK), page.canGoBack);
    Layout(help);
    if (focused)
        FocusText(help);
}

Native HelpPartOf(Native help, HelpPart part)
{
    // Indexed by the value of `part`, so the order here must match HelpPart's, and a new part
    // needs its id added.
    static const int ids[] = {ID_TEXT, ID_BACK, ID_CONTENTS, ID_CLOSE};
    return N(GetDlgItem(W(help), ids[static_cast<int>(part)]));
}

std::string HelpControlText(Native w)
{
    std::wstring text = GetText(w);
    // Undoes WithCrLf, so the caller gets bare "\n" line ends back.
    text.erase(std::remove(text.begin(), text.end(), L'\r'), text.end());
    return ToUtf8(text);
}

std::string HelpSelectedText(Native w)
{
    DWORD begin = 0, end = 0;
    Selection(W(w), begin, end);
    // The "\r"s must stay in here, since the selection's positions count them; a selection over a
    // line end therefore returns "\r\n".
    std::wstring text = GetText(w);
    if (end > text.size() || begin >= end)
        return {};
    return ToUtf8(text.substr(begin, end - begin));
}

std::vector<Native> HelpLinkButtons(Native help)
{
    // The handles hold only until the next ShowHelpPage, which destroys these buttons.
    std::vector<Native> links;
    if (HelpState *state = StateOf(W(help)))
        for (HWND link : state->links)
            links.push_back(N(link));
    return links;
}

void FocusHelpText(Native help)
{
    FocusText(W(help));
}

void WorkArea(int &x, int &y, int &cx, int &cy)
{
    // The whole primary screen is the fallback if the work area, the screen less the taskbar,
    // cannot be had.
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    x = r.left;
    y = r.top;
    cx = r.right - r.left;
    cy = r.bottom - r.top;
}

double PixelsPerLogical()
{
    // 96 dpi is Windows' 100 per cent, so 120 dpi gives 1.25.
    return ScreenDpi() / 96.0;
}

// ---- files and folders ------------------------------------------------------------

bool FileExists(const std::string &path)
{
    // A folder counts as no file, as does a path whose attributes cannot be read.
    DWORD attributes = GetFileAttributesW(FromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ReadWholeFile(const std::string &path, std::string &bytes)
{
    // Opens the file even while another program has it open for writing, provided that program
    // allows reading.
    HANDLE file = CreateFileW(FromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bytes.clear();
    char buffer[16384];
    DWORD got = 0;
    bool ok = true;
    // A successful read of 0 bytes is the end of the file. If a read fails the result is false,
    // and `bytes` holds what came before; if the file could not be opened, `bytes` is left as it
    // was.
    while ((ok = ReadFile(file, buffer, sizeof buffer, &got, nullptr) != FALSE) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return ok;
}

bool IsAbsolutePath(const std::string &path)
{
    // "/a", "\a" and "C:\a" are absolute; "C:a" is not, as it depends on that drive's current
    // folder.
    auto slash = [](char c) { return c == '/' || c == '\\'; };
    if (!path.empty() && slash(path[0]))
        return true;
    // isalpha is undefined for negative values, which a plain char has for bytes above 127, hence
    // the cast.
    return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
           slash(path[2]);
}

std::string WorkingFolder()
{
    wchar_t buffer[MAX_PATH * 4];
    DWORD n = GetCurrentDirectoryW(MAX_PATH * 4, buffer);
    // When the buffer is too small the call returns the size it needs, which fails the second test
    // and gives ".".
    return n > 0 && n < MAX_PATH * 4 ? ToUtf8(std::wstring(buffer, n)) : std::string(".");
}

std::string ProgramFolder()
{
    wchar_t buffer[MAX_PATH * 4];
    DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH * 4);
    // A path too long is cut off and reported as the full buffer size; it is then treated as
    // empty, so the result is ".".
    std::wstring path(buffer, n < MAX_PATH * 4 ? n : 0);
    std::size_t end = path.find_last_of(L"\\/");
    return end == std::wstring::npos ? std::string(".") : ToUtf8(path.substr(0, end));
}

void DebugMessage(const std::string &text)
{
    // The newline keeps successive messages apart in the debugger's output.
    OutputDebugStringW(FromUtf8(text + "\n").c_str());
}

} // namespace wn
