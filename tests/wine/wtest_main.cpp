#include "wtest.h"

// Optional first argument: run only the tests whose name contains it.
int main(int argc, char** argv) { return wtest::RunAll(argc > 1 ? argv[1] : nullptr); }
