// virevurctl: the command-line tool. Verbs are listed in Verbs.cpp and implemented one group per
// file.
#include "tools/virevurctl/Verbs.h"

#include <iostream>

int main(int argc, char** argv)
{
    return virevur::ctl::dispatch(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                  std::cerr);
}
