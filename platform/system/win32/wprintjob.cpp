// Printing through GDI on the default Windows printer: the print job of
// the print program (printmain.cpp), which the command processor's print
// starts as a child, so that a spooler that does not answer is a child
// past its time limit, ended like any other.
//
// The printer gets the report as a line printer would: a fixed-pitch font
// (Courier New, 10 points), one line per LF, a new page at each form feed
// and whenever a page is full. Text arrives in blocks, so memory stays flat
// however long the report.
#include "platform/system/win32/winheaders.h"

#include <winspool.h>

#include <vector>

namespace wsys
{

struct PrintJob {
    HDC dc = nullptr;
    HFONT font = nullptr;
    int lineHeight = 0;
    int margin = 0;
    int pageHeight = 0;
    int y = 0;
    bool pageOpen = false;
    bool failed = false;
    std::wstring line;
};

namespace
{

bool OpenPage(PrintJob *job)
{
    if (job->pageOpen)
        return true;
    if (StartPage(job->dc) <= 0)
        return false;
    SelectObject(job->dc, job->font); // a new page may start with the default font
    job->pageOpen = true;
    job->y = job->margin;
    return true;
}

bool ClosePage(PrintJob *job)
{
    if (!OpenPage(job)) // a form feed on an empty page still gives a page
        return false;
    job->pageOpen = false;
    return EndPage(job->dc) > 0;
}

bool PutLine(PrintJob *job)
{
    if (!OpenPage(job))
        return false;
    if (job->y + job->lineHeight > job->pageHeight - job->margin && job->y > job->margin) {
        if (!ClosePage(job) || !OpenPage(job))
            return false;
    }
    if (!job->line.empty() &&
        !TextOutW(job->dc, job->margin, job->y, job->line.c_str(), static_cast<int>(job->line.size())))
        return false;
    job->y += job->lineHeight;
    job->line.clear();
    return true;
}

} // namespace

PrintJob *StartPrint(const std::wstring &document)
{
    if (!Intercept("print", false))
        return nullptr;
    DWORD size = 0;
    GetDefaultPrinterW(nullptr, &size);
    if (size == 0) {
        Failed();
        return nullptr;
    }
    std::vector<wchar_t> printer(size);
    if (!GetDefaultPrinterW(printer.data(), &size)) {
        Failed();
        return nullptr;
    }
    auto *job = new PrintJob;
    job->dc = CreateDCW(L"WINSPOOL", printer.data(), nullptr, nullptr);
    if (!job->dc) {
        Failed();
        delete job;
        return nullptr;
    }
    const int dpi = GetDeviceCaps(job->dc, LOGPIXELSY);
    job->font = CreateFontW(-MulDiv(10, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                            L"Courier New");
    SelectObject(job->dc, job->font);
    TEXTMETRICW tm = {};
    GetTextMetricsW(job->dc, &tm);
    job->lineHeight = tm.tmHeight + tm.tmExternalLeading;
    if (job->lineHeight <= 0)
        job->lineHeight = MulDiv(12, dpi, 72);
    job->margin = dpi / 2; // half an inch inside the printable area
    job->pageHeight = GetDeviceCaps(job->dc, VERTRES);
    DOCINFOW info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = document.c_str();
    if (StartDocW(job->dc, &info) <= 0) {
        Failed();
        DeleteObject(job->font);
        DeleteDC(job->dc);
        delete job;
        return nullptr;
    }
    return job;
}

bool PrintMore(PrintJob *job, const std::wstring &text)
{
    for (wchar_t c : text) {
        if (job->failed)
            break;
        if (c == L'\r')
            continue;
        if (c == L'\n')
            job->failed = !PutLine(job);
        else if (c == L'\f')
            job->failed = !((job->line.empty() || PutLine(job)) && ClosePage(job));
        else
            job->line.push_back(c);
    }
    if (job->failed)
        Failed();
    return !job->failed;
}

bool EndPrint(PrintJob *job, bool complete)
{
    bool ok = complete && !job->failed;
    if (ok && !job->line.empty())
        ok = PutLine(job);
    if (ok && job->pageOpen)
        ok = EndPage(job->dc) > 0;
    if (ok)
        ok = EndDoc(job->dc) > 0;
    else
        AbortDoc(job->dc);
    if (!ok && complete)
        Failed();
    DeleteDC(job->dc);
    DeleteObject(job->font);
    delete job;
    return ok;
}

} // namespace wsys
