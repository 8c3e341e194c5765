// SPDX-License-Identifier: MIT
#include "ui/command_line.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr int kExitUsage = 2;

const char* const kUsageLine = "Usage: scaffle95 [--help | --version] [QT_OPTION...]\n";

const char* const kHelp =
    "Scaffle 95, a phrase-guessing game with a gallows figure: guess the hidden phrase letter\n"
    "by letter before the figure is complete.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  -v, --version  print the version and exit\n"
    "\n"
    "The standard options of the Qt toolkit go to Qt: -style, -stylesheet, -platform,\n"
    "-platformtheme, -plugin, -qwindowgeometry, -qwindowtitle, -qwindowicon, -reverse,\n"
    "-session, -display, -geometry, -name, -title and the other X11 options.\n"
    "\n"
    "The game reads its phrases and sounds from the directory of its executable. When that\n"
    "directory may not be written, File > Exit keeps the sound setting in\n"
    "$XDG_DATA_HOME/scaffle95 (by default ~/.local/share/scaffle95), where a phrase pack of\n"
    "your own goes too. The manual page scaffle95(6) tells more.\n"
    "\n"
    "Exit status: 0 when the game ends normally, 1 when it cannot start without its phrases\n"
    "or the system lets it start no more threads, 2 for an unknown argument.\n";

const char* const kVersion = "scaffle95 (Scaffle 95) " SCAFFLE_VERSION
                             "\n"
                             "Copyright (C) 2026 the Scaffle 95 team\n"
                             "License MIT: <https://opensource.org/licenses/MIT>\n"
                             "This is free software: you are free to change and redistribute it.\n";

enum class QtValue {
    None,          // a switch
    Next,          // the next argument, whatever it looks like
    NextOrJoined,  // the next argument, or joined with "=" to the name
};

struct QtOption {
    const char* name;
    QtValue value;
};

// The options that QApplication, QGuiApplication and the X11 platform document, as Qt itself
// reads them: with one dash or two, the value as the next argument, and "=" only where Qt
// accepts it. They stay in the arguments for the application object to take.
constexpr QtOption kQtOptions[] = {
    {"style", QtValue::NextOrJoined},
    {"stylesheet", QtValue::NextOrJoined},
    {"widgetcount", QtValue::None},
    {"reverse", QtValue::None},
    {"qmljsdebugger", QtValue::NextOrJoined},
    {"platform", QtValue::Next},
    {"platformpluginpath", QtValue::Next},
    {"platformtheme", QtValue::Next},
    {"plugin", QtValue::Next},
    {"qwindowgeometry", QtValue::Next},
    {"qwindowicon", QtValue::Next},
    {"qwindowtitle", QtValue::Next},
    {"session", QtValue::Next},
    {"display", QtValue::Next},
    {"geometry", QtValue::Next},
    {"name", QtValue::Next},
    {"title", QtValue::Next},
    {"visual", QtValue::Next},
    {"ncols", QtValue::Next},
    {"cmap", QtValue::None},
    {"nograb", QtValue::None},
    {"dograb", QtValue::None},
    {"sync", QtValue::None},
};

const QtOption* FindQtOption(std::string_view name) {
    for (const QtOption& option : kQtOptions) {
        if (name == option.name)
            return &option;
    }
    return nullptr;
}

int UsageError(const std::string& problem) {
    std::fprintf(stderr, "scaffle95: %s\n%sTry \"scaffle95 --help\" for more information.\n",
                 problem.c_str(), kUsageLine);
    return kExitUsage;
}

}  // namespace

std::optional<int> HandleCommandLine(int argc, char** argv) {
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string typed = argv[i];
        if (optionsEnded || typed.size() < 2 || typed[0] != '-')
            return UsageError("unexpected argument '" + typed + "'");
        if (typed == "--") {
            optionsEnded = true;
            continue;
        }
        // Qt reads "--name" as "-name"; so do the game's own options.
        const std::string_view body =
            std::string_view(typed).substr(typed.compare(0, 2, "--") == 0 ? 2 : 1);
        const std::string_view name = body.substr(0, body.find('='));
        const bool joined = name.size() != body.size();
        if (name == "h" || name == "help" || name == "v" || name == "version") {
            if (joined)
                return UsageError("option '" + typed.substr(0, typed.find('=')) +
                                  "' takes no value");
            (name[0] == 'h' ? help : version) = true;
            continue;
        }
        const QtOption* option = FindQtOption(name);
        if (option == nullptr || (joined && option->value != QtValue::NextOrJoined))
            return UsageError("unknown option '" + typed + "'");
        if (option->value == QtValue::None || joined)
            continue;
        if (i + 1 >= argc)
            return UsageError("option '" + typed + "' needs a value");
        ++i;
    }
    if (help) {
        std::fputs(kUsageLine, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (version) {
        std::fputs(kVersion, stdout);
        return 0;
    }
    return std::nullopt;
}
