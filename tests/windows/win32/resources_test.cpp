// The Windows executable's own resources, read back as Windows reads them:
// the icon that Explorer and the Start menu show, at every size they ask
// for, and the version information Explorer's Details page and the list of
// installed programs show.
//   windows_resources_test EXE
// Windows' headers the one way the program includes them.
#include "platform/system/win32/winheaders.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace
{

// Checks the icon group and the version block of the executable whose path is given on the command
// line. The path reaches both tests through this global, which main fills before it runs them. The
// icon test maps the file as data through ResourceModule, reads the group's directory by hand and
// then has Windows load each size listed there. The version test needs no module: it copies the
// version block into a buffer by path and queries it in place.
std::wstring exePath;

std::wstring Widen(const char *text)
{
    // The count includes the closing null because the length is given as -1: "abc" gives n = 4 and
    // a string of 3. A failed conversion gives 0 and so an empty string.
    int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1)
        MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), n);
    return wide;
}

// The module's resources, without running it.
struct ResourceModule {
    // Loaded on construction, so exePath must be set by then; stays null on failure, which the
    // destructor allows for.
    HMODULE module =
        LoadLibraryExW(exePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ~ResourceModule()
    {
        if (module)
            FreeLibrary(module);
    }
};

#pragma pack(push, 2)
// Packed to 2 bytes, an entry takes 14 bytes as in the resource; default alignment would pad it to
// 16 and misread those after the first.
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupIconHeader {
    WORD reserved, type, count;
};
#pragma pack(pop)

TEST(ExecutableResources, FirstIconHasEverySizeWindowsShows)
{
    ResourceModule res;
    ASSERT_NE(res.module, nullptr) << "cannot load " << GetLastError();
    HRSRC group = FindResourceW(res.module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    auto *header = static_cast<const GroupIconHeader *>(LockResource(LoadResource(res.module, group)));
    ASSERT_NE(header, nullptr);
    // Guards the loop below against reading past the resource: seven entries need 6 + 7 * 14 = 104
    // bytes.
    ASSERT_GE(SizeofResource(res.module, group), sizeof *header + header->count * sizeof(GroupIconEntry));
    auto *entries = reinterpret_cast<const GroupIconEntry *>(header + 1);
    std::set<int> sizes;
    for (int i = 0; i < header->count; ++i) {
        // A byte cannot hold 256, so the directory stores that size as 0.
        int width = entries[i].width ? entries[i].width : 256;
        int height = entries[i].height ? entries[i].height : 256;
        EXPECT_EQ(width, height);
        EXPECT_EQ(entries[i].bitCount, 32) << width << " pels";
        sizes.insert(width);
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 64, 128, 256}));

    // Windows picks and decodes the image of each size, the largest a PNG.
    for (int size : sizes) {
        HICON icon =
            static_cast<HICON>(LoadImageW(res.module, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size << " pels";
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        // An icon without a colour bitmap has only a mask, which is twice the icon's height, so
        // only the width is compared.
        HBITMAP shown = info.hbmColor ? info.hbmColor : info.hbmMask;
        ASSERT_NE(GetObjectW(shown, sizeof bitmap, &bitmap), 0);
        EXPECT_EQ(bitmap.bmWidth, size);
        // GetIconInfo makes new bitmaps that DestroyIcon does not free.
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

std::wstring VersionString(const std::string &block, const wchar_t *name)
{
    std::wstring path = L"\\StringFileInfo\\040904B0\\" + std::wstring(name);
    void *value = nullptr;
    UINT length = 0;
    // The value points into block, so it is copied out; a missing string gives "(none)", which
    // fails the comparisons with a readable text.
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0)
        return L"(none)";
    return std::wstring(static_cast<const wchar_t *>(value));
}

TEST(ExecutableResources, VersionInformationNamesTheProduct)
{
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(exePath.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version information: " << GetLastError();
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoW(exePath.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &length));
    ASSERT_GE(length, sizeof *fixed);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    // The major number is the high word: 2.5 would be 0x00020005.
    EXPECT_EQ(fixed->dwFileVersionMS,
              static_cast<DWORD>(MAKELONG(TALLIVAR_VERSION_MINOR, TALLIVAR_VERSION_MAJOR)));
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);

    EXPECT_EQ(VersionString(block, L"ProductName"), L"Tallivar");
    EXPECT_EQ(VersionString(block, L"ProductVersion"), Widen(TALLIVAR_VERSION));
    EXPECT_EQ(VersionString(block, L"FileVersion"), Widen(TALLIVAR_VERSION));
    EXPECT_EQ(VersionString(block, L"OriginalFilename"), L"tallivar.exe");
    EXPECT_NE(VersionString(block, L"FileDescription").find(L"golf score"), std::wstring::npos);
    EXPECT_NE(VersionString(block, L"LegalCopyright").find(L"GPL"), std::wstring::npos);
}

} // namespace

int main(int argc, char **argv)
{
    // Takes GoogleTest's own options out of argv first, so that the count checked next covers only
    // the program name and EXE.
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: windows_resources_test EXE\n");
        return 2;
    }
    exePath = Widen(argv[1]);
    return RUN_ALL_TESTS();
}
