// SPDX-License-Identifier: MIT
#include <iostream>
#include <string>
#include <vector>

#include "tools/scaffle_pack/commands.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "scaffle-pack (Scaffle 95) " SCAFFLE_VERSION
                     "\n"
                     "Copyright (C) 2026 the Scaffle 95 team\n"
                     "License MIT: <https://opensource.org/licenses/MIT>\n";
        return 0;
    }
    return RunScafflePack(args, std::cout, std::cerr);
}
