#include <iostream>
#include <string>
#include <vector>

#include "tools/scaffle_pack/commands.h"

int main(int argc, char** argv) {
    return RunScafflePack(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
