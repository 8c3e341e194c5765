// SPDX-License-Identifier: MIT
#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "limits/start_up_limits.h"
#include "tools/scaffle_pack/commands.h"

int main(int argc, char** argv) {
    // A closed pipe or a file size limit is an error a write reports, never a death.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    // try starts the game, which inherits the limits: too small, it could not start, so nothing
    // is made for it. Checked first, as the game does, before a library needs a file of its own.
    if (!args.empty() && args[0] == "try") {
        if (const auto problem = RaiseLimitsFor(kGameNeeds, "scaffle-pack: the game")) {
            std::cerr << *problem << "\n";
            return kExitProblems;
        }
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "scaffle-pack (Scaffle 95) " SCAFFLE_VERSION
                     "\n"
                     "Copyright (C) 2026 the Scaffle 95 team\n"
                     "License MIT: <https://opensource.org/licenses/MIT>\n";
        return 0;
    }
    int status = kExitProblems;
    // Caught here, so that the folders of a try are still removed on the way out.
    try {
        status = RunScafflePack(args, std::cout, std::cerr);
    } catch (const std::exception& problem) {
        std::cerr << "scaffle-pack: " << problem.what() << "\n";
        return kExitProblems;
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "scaffle-pack: the output could not be written: the reader of the output "
                     "may have closed it\n";
        return status == kExitOk ? kExitProblems : status;
    }
    return status;
}
