// The print program, tallivar-print.exe: prints a report on the default
// Windows printer through GDI (wprintjob.cpp). The command processor's
// print (dosexec.cpp) starts it as a child and waits for it within the
// print limit, so a spooler that does not answer holds up this program
// alone, which is then ended with everything it started; and the program
// itself never loads the spooler's library.
//
//   tallivar-print NAME   prints the text file NAME, in code page 437: NUL
//                         bytes dropped, CR, LF and form feed kept as line
//                         and page ends, every other byte shown as its
//                         glyph, as on screen.
// Exit status: 0 printed; 1 not printed (no default printer, or the job
// failed); 2 the report could not be read, or a wrong command line.
#include "platform/system/cp437.h"
#include "platform/system/win32/win32internal.h"

#include <memory>
#include <string>
#include <string_view>

namespace
{

// The report is read and converted in blocks of this size.
constexpr std::uint32_t kBlock = 64 * 1024;

constexpr int kPrinted = 0;
constexpr int kNotPrinted = 1;
constexpr int kUnreadable = 2;

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2)
        return kUnreadable;
    APIRET rc = NO_ERROR;
    wsys::Handle report = dosinternal::OpenRegularForReading(argv[1], &rc);
    if (report == wsys::InvalidHandle())
        return kUnreadable;
    wsys::PrintJob *job = wsys::StartPrint(L"Tallivar report");
    if (!job) {
        wsys::CloseHandle(report);
        return kNotPrinted;
    }
    std::unique_ptr<unsigned char[]> block(new unsigned char[kBlock]);
    std::string utf8;
    std::wstring text;
    int status = kPrinted;
    for (;;) {
        std::uint32_t got = 0;
        if (!wsys::ReadFile(report, block.get(), kBlock, &got)) {
            status = kUnreadable;
            break;
        }
        if (got == 0)
            break;
        utf8.clear();
        AppendPrinterText(std::string_view(reinterpret_cast<const char *>(block.get()), got), utf8);
        if (!wsys::Widen(utf8, &text) || !wsys::PrintMore(job, text)) {
            status = kNotPrinted;
            break;
        }
    }
    wsys::CloseHandle(report);
    if (!wsys::EndPrint(job, status == kPrinted) && status == kPrinted)
        status = kNotPrinted;
    return status;
}
