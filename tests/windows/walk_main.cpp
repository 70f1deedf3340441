// The Windows walk test's main: the test program, or (--killed-at OP CALL)
// the child of the crash walk, which runs operation OP on the files of its
// working directory and is ended by the fault table before its call CALL.
#include <cstring>

#include <gtest/gtest.h>

namespace robustness
{
int RunKilledChild(int argc, char **argv);
}

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--killed-at") == 0)
        return robustness::RunKilledChild(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
