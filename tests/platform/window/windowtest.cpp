// The test catalogue, the recording procedure, the List dialog's helpers and
// the logging frame.
#include "tests/platform/window/windowtest.h"

#include <cstdint>

namespace wintest
{
namespace
{

// Supplies what the window tests share: a static catalogue of dialogs, menus, texts and one
// bitmap, window procedures that log what they receive, and the fixtures' set-up and clean-up.
// WindowTest::SetUp hands the catalogue to the window layer, and dialogs run with RecordingDialog
// then append to one vector, read through Log and Logged. Frame tests use LoggingClient, which
// writes to clientLog, read through ClientGot. Both logs are global, so the fixtures empty them
// before each test.
constexpr ULONG STATIC = WS_VISIBLE | WS_GROUP | SS_TEXT | DT_LEFT | DT_VCENTER;
constexpr ULONG FIELD = WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL;
constexpr ULONG AUTOTAB = FIELD | ES_CENTER | ES_AUTOTAB;
constexpr ULONG BUTTON = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON;
constexpr ULONG FRAME = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
constexpr ULONG TITLED = FCF_TITLEBAR | FCF_SYSMENU;

// Presentation Manager counts y upwards from the bottom edge, so the buttons at y 9 lie below the
// fields at 42 and 62. Cancel, not OK, is the default button here.
const DlgItemTemplate entryItems[] = {
    {WC_STATIC, ID_LABEL, "Name", STATIC, 10, 60, 60, 8, nullptr},
    {WC_ENTRYFIELD, ID_NAME, "", FIELD, 92, 62, 96, 8, nullptr},
    {WC_ENTRYFIELD, ID_RATING, "", AUTOTAB, 92, 42, 23, 8, nullptr},
    {WC_ENTRYFIELD, ID_SLOPE, "", AUTOTAB, 130, 42, 23, 8, nullptr},
    {WC_BUTTON, DID_OK, "OK", BUTTON, 9, 9, 43, 20, nullptr},
    {WC_BUTTON, DID_CANCEL, "Cancel", BUTTON | BS_DEFAULT, 61, 9, 43, 20, nullptr},
};

const DlgItemTemplate listItems[] = {
    {WC_LISTBOX, ID_LIST, "", WS_VISIBLE | WS_TABSTOP | LS_HORZSCROLL, 8, 29, 374, 90, "2.System VIO"},
    {WC_BUTTON, DID_OK, "OK", BUTTON, 6, 6, 43, 20, nullptr},
    {WC_BUTTON, DID_CANCEL, "Cancel", BUTTON | BS_DEFAULT, 59, 6, 43, 20, nullptr},
};

const DlgItemTemplate noticeItems[] = {
    {WC_STATIC, ID_NOTICE_TEXT, "Nothing chosen", WS_VISIBLE | WS_GROUP | SS_TEXT | DT_CENTER | DT_VCENTER,
     10, 40, 180, 8, nullptr},
    {WC_BUTTON, DID_OK, "OK", BUTTON | BS_DEFAULT, 79, 8, 43, 20, nullptr},
};

const DlgItemTemplate rowItems[] = {
    {WC_ENTRYFIELD, ID_ROW_FIRST + 0, "", AUTOTAB, 12, 82, 16, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROW_FIRST + 1, "", AUTOTAB, 42, 82, 16, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROW_FIRST + 2, "", AUTOTAB, 72, 82, 16, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROW_FIRST + 3, "", AUTOTAB, 12, 42, 16, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROW_FIRST + 4, "", AUTOTAB, 42, 42, 16, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROW_FIRST + 5, "", AUTOTAB, 72, 42, 16, 8, nullptr},
    {WC_STATIC, 419, "Date played", STATIC, 10, 12, 57, 8, nullptr},
    {WC_ENTRYFIELD, ID_DATE, "", FIELD | ES_CENTER, 78, 13, 45, 8, nullptr},
    {WC_BUTTON, DID_OK, "OK", BUTTON, 177, 10, 43, 20, nullptr},
    {WC_BUTTON, DID_CANCEL, "Cancel", BUTTON | BS_DEFAULT, 227, 10, 43, 20, nullptr},
};

// WS_GROUP starts a new group, so B and C, which lack it, belong to the group A opens, and
// Cancel's own WS_GROUP ends it. B and C also have no WS_TABSTOP.
const DlgItemTemplate groupItems[] = {
    {WC_ENTRYFIELD, ID_NAME, "", FIELD, 10, 60, 96, 8, nullptr},
    {WC_BUTTON, ID_GROUP_A, "A", BUTTON, 10, 30, 30, 14, nullptr},
    {WC_BUTTON, ID_GROUP_B, "B", WS_VISIBLE | BS_PUSHBUTTON, 50, 30, 30, 14, nullptr},
    {WC_BUTTON, ID_GROUP_C, "C", WS_VISIBLE | BS_PUSHBUTTON, 90, 30, 30, 14, nullptr},
    {WC_BUTTON, DID_CANCEL, "Cancel", BUTTON | BS_DEFAULT, 10, 6, 43, 20, nullptr},
};

const DlgTemplate dialogs[] = {
    {DLG_ENTRY, "Entry", TITLED, FRAME, 0, 0, 220, 84, entryItems, std::size(entryItems)},
    {DLG_LIST, "List", TITLED, FRAME, 0, 0, 390, 129, listItems, std::size(listItems)},
    {DLG_NOTICE, "Notice", 0, FRAME, 0, 0, 200, 64, noticeItems, std::size(noticeItems)},
    {DLG_ROWS, "Rows", TITLED, FRAME, 0, 0, 280, 140, rowItems, std::size(rowItems)},
    {DLG_GROUP, "Group", TITLED, FRAME, 0, 0, 200, 84, groupItems, std::size(groupItems)},
};

// The tilde marks the mnemonic, x in the second item, while the ampersand is plain text. Qt uses
// the ampersand as its own mnemonic mark, so there it needs escaping to be shown.
const MenuItemTemplate fileItems[] = {
    {CMD_OPEN, "~Open", MIS_TEXT, 0, nullptr, 0},
    {CMD_EXIT, "E~xit & leave", MIS_TEXT, 0, nullptr, 0},
};

const MenuItemTemplate barItems[] = {
    {CMD_FILE, "~File", MIS_TEXT | MIS_SUBMENU, 0, fileItems, std::size(fileItems)},
    {CMD_HELP, "H~elp", MIS_TEXT, 0, nullptr, 0},
};

const MenuTemplate menus[] = {{MENU_MAIN, barItems, std::size(barItems)}};

const StringTemplate strings[] = {{STR_GREETING, "Hello"}};
// Kept apart from the strings, as the table tests expect STR_GREETING to load nothing when asked
// for as a message.
const StringTemplate messages[] = {{MSG_FAILED, "Failed to load string."}};

// A one-bit BMP file: 16 x 8 pels, colour 0 white, colour 1 black; the left
// half has its bits set.
std::vector<unsigned char> HalvesBitmap()
{
    // Sixteen one-bit pels take 2 bytes, and BMP rows are padded to a multiple of 4, hence the
    // stride of 4.
    const int width = 16, height = 8, stride = 4;
    std::vector<unsigned char> b;
    auto put16 = [&](std::uint32_t v) {
        b.push_back(v & 0xFF);
        b.push_back((v >> 8) & 0xFF);
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    // The pixels follow a 14-byte file header, a 40-byte info header and two 4-byte colours, so
    // they start at 62 and the file is 62 + 4 * 8 = 94 bytes long.
    const std::uint32_t offset = 14 + 40 + 8;
    b.push_back('B');
    b.push_back('M');
    put32(offset + stride * height);
    put32(0);
    put32(offset);
    put32(40);
    put32(width);
    put32(height);
    put16(1);
    put16(1);
    put32(0);
    put32(stride * height);
    put32(2835);
    put32(2835);
    put32(2);
    put32(2);
    put32(0x00FFFFFF); // colour 0: white
    put32(0x00000000); // colour 1: black
    for (int row = 0; row < height; ++row) {
        // 0xFF sets the eight left pels to colour 1, 0x00 leaves the eight right ones at colour 0,
        // and the last two bytes are padding. All rows are alike, so their bottom-up order in the
        // file makes no difference.
        b.push_back(0xFF);
        b.push_back(0x00);
        b.push_back(0);
        b.push_back(0);
    }
    return b;
}

const std::vector<unsigned char> &HalvesBytes()
{
    // Static because the catalogue's bitmap entry is given a bare pointer into this vector, which
    // must stay alive and unchanged.
    static const std::vector<unsigned char> bytes = HalvesBitmap();
    return bytes;
}

std::vector<Received> received;

} // namespace

const ResourceCatalogue &TestCatalogue()
{
    static const ImageTemplate bitmaps[] = {{BMP_HALVES, HalvesBytes().data(), HalvesBytes().size()}};
    // Pointer and count pairs are matched to the fields by position, so a kind without entries
    // still needs its nullptr and 0.
    static const ResourceCatalogue catalogue = {
        menus,    std::size(menus),
        dialogs,  std::size(dialogs),
        strings,  std::size(strings),
        messages, std::size(messages),
        nullptr,  0,
        bitmaps,  std::size(bitmaps),
        nullptr,  0,
    };
    return catalogue;
}

std::vector<Received> &Log()
{
    return received;
}

// Logs a chosen set of messages before acting on them, so the LN_ENTER that ends the dialog is in
// the log too. The result 77 tells that ending from OK or Cancel; everything else goes on to the
// default dialog procedure.
MRESULT RecordingDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
    case WM_ACTIVATE:
    case WM_COMMAND:
    case WM_CONTROL:
    case WM_CLOSE:
    case WM_USER:
        received.push_back(Received{dialog, msg, LONGFROMMP(mp1), LONGFROMMP(mp2)});
        break;
    default:
        break;
    }
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == LN_ENTER) {
        WinDismissDlg(dialog, 77);
        return nullptr;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}

// The pairs hold the message and mp1, and mp2 is dropped. ClientGot differs: its pairs hold mp1
// and mp2.
std::vector<std::pair<ULONG, ULONG>> Logged(ULONG msg)
{
    std::vector<std::pair<ULONG, ULONG>> out;
    for (const Received &r : received)
        if (r.msg == msg)
            out.emplace_back(r.msg, r.mp1);
    return out;
}

void WindowTest::SetUp()
{
    WinInitialize(0);
    WinSetProgramResources(&TestCatalogue());
    pmtest::Reset();
    pmtest::ClearFailures();
    pmtest::SetDialogTimeoutForTests(10000);
    received.clear();
}

void WindowTest::TearDown()
{
    // Flushing first lets messages still queued cause their failures before the checks, and the
    // checks have to read pmtest's state before Reset.
    pmtest::Flush();
    EXPECT_EQ(pmtest::PendingScripts(), 0u) << "a script found no dialog";
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(pmtest::Failures().empty()) << pmtest::Failures().front();
    pmtest::Reset();
}

void WithList(const std::function<void(HWND)> &body)
{
    // The script is queued first because WinDlgBox returns only when the dialog is over. An ASSERT
    // that fails in the body leaves the body alone, so the dismissal still follows.
    pmtest::OnNextDialog([&](HWND d) {
        body(d);
        WinDismissDlg(d, DID_OK);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_LIST, nullptr);
}

// `where` is a row index or a negative LIT_ value such as LIT_END, passed on as its 16-bit
// pattern. The result is the list's own answer to LM_INSERTITEM.
LONG Insert(HWND d, SHORT where, const std::string &text)
{
    return static_cast<LONG>(LONGFROMMR(WinSendDlgItemMsg(
        d, ID_LIST, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(where)), MPFROMP(text.c_str()))));
}

std::vector<std::string> Items(HWND d)
{
    std::vector<std::string> items;
    for (int i = 0; i < pmtest::ItemCount(d, ID_LIST); ++i)
        items.push_back(pmtest::ItemText(d, ID_LIST, i));
    return items;
}

ClientLog clientLog;

MRESULT LoggingClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        // Looked up during WM_CREATE so that a test can tell which parts of the frame already
        // exist when its client is created.
        clientLog.parentAtCreate = WinQueryWindow(hwnd, QW_PARENT);
        clientLog.sysMenuAtCreate = WinWindowFromID(clientLog.parentAtCreate, FID_SYSMENU);
        clientLog.messages.push_back({hwnd, msg, 0, 0});
        // TRUE refuses the creation. FrameTest::SetUp renews clientLog, so a test has to set
        // refuseCreate after that and before it creates the window.
        return MRFROMLONG(clientLog.refuseCreate ? TRUE : FALSE);
    case WM_DESTROY:
    case WM_COMMAND:
    case WM_INITMENU:
    case WM_CLOSE:
    case WM_USER:
    case WM_USER + 1:
        // These stop here: the default procedure would answer WM_CLOSE by posting WM_QUIT.
        clientLog.messages.push_back({hwnd, msg, LONGFROMMP(mp1), LONGFROMMP(mp2)});
        return nullptr;
    case WM_MINMAXFRAME:
        // Here mp1 points to the sender's SWP, so its flags are copied out during the call and
        // logged in place of the pointer.
        clientLog.messages.push_back({hwnd, msg, static_cast<const SWP *>(mp1)->fl, 0});
        return nullptr;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

std::vector<std::pair<ULONG, ULONG>> ClientGot(ULONG msg)
{
    std::vector<std::pair<ULONG, ULONG>> out;
    for (const Received &r : clientLog.messages)
        if (r.msg == msg)
            out.emplace_back(r.mp1, r.mp2);
    return out;
}

void FrameTest::SetUp()
{
    // The base goes first, since it initialises the window layer that the class is registered
    // with.
    WindowTest::SetUp();
    clientLog = ClientLog{};
    ASSERT_TRUE(WinRegisterClass(1, "LoggingClient", LoggingClient, CS_SIZEREDRAW, 0));
}

void FrameTest::TearDown()
{
    // The frame goes before the base clean-up, whose flush and failure check then cover the
    // destruction too. It is null when the test created none.
    if (frame)
        WinDestroyWindow(frame);
    WindowTest::TearDown();
}

void FrameTest::Create(ULONG flags)
{
    frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "LoggingClient", "Main", 0, NULLHANDLE, MENU_MAIN,
                               &client);
    // A failure returns from Create only; the calling test goes on with a null frame.
    ASSERT_NE(frame, NULLHANDLE);
    WinShowWindow(frame, TRUE);
    WinSetFocus(HWND_DESKTOP, frame);
}

} // namespace wintest
