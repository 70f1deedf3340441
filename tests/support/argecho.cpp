// A child program for the tests of DosExecPgm: writes its arguments after
// the first, one a line, into the file named by the first, and ends with
// the number of arguments it got as its exit status. So a test sees exactly
// what arrived, quoting and all.
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 255;
    std::FILE *out = std::fopen(argv[1], "wb");
    if (!out)
        return 254;
    for (int i = 2; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    return argc - 1;
}
