// SPDX-License-Identifier: MIT
#include "ui/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

constexpr int kExitUsage = 2;

const char* const kUsageLine = "Usage: scaffle95 [--help | --version]\n";

const char* const kHelp =
    "Scaffle 95, a phrase-guessing game with a gallows figure: guess the hidden phrase letter\n"
    "by letter before the figure is complete.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  -v, --version  print the version and exit\n"
    "\n"
    "The game reads its phrases and sounds from the directory of its executable. When that\n"
    "directory may not be written, File > Exit keeps the sound setting in\n"
    "$XDG_DATA_HOME/scaffle95 (by default ~/.local/share/scaffle95), where a phrase pack of\n"
    "your own goes too. The manual page scaffle95(6) tells more.\n"
    "\n"
    "Exit status: 0 when the game ends normally, 1 when it cannot start without its phrases,\n"
    "2 for an unknown argument.\n";

const char* const kVersion = "scaffle95 (Scaffle 95) " SCAFFLE_VERSION
                             "\n"
                             "Copyright (C) 2026 the Scaffle 95 team\n"
                             "License MIT: <https://opensource.org/licenses/MIT>\n"
                             "This is free software: you are free to change and redistribute it.\n";

int UsageError(const QString& problem) {
    std::fprintf(stderr, "scaffle95: %s\n%sTry \"scaffle95 --help\" for more information.\n",
                 problem.toLocal8Bit().constData(), kUsageLine);
    return kExitUsage;
}

// The parser names an unknown option without its dashes; the player should see what they typed.
QString AsTyped(const QStringList& arguments, const QString& optionName) {
    for (const QString& argument : arguments.mid(1)) {
        if (!argument.startsWith(QLatin1Char('-')))
            continue;
        QString name = argument;
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        if (name.section(QLatin1Char('='), 0, 0) == optionName)
            return argument;
    }
    return optionName;
}

}  // namespace

std::optional<int> HandleCommandLine(int argc, char** argv) {
    if (argc <= 1)
        return std::nullopt;
    // A core application only decodes the arguments as Qt does; it opens no display.
    QCoreApplication decoder(argc, argv);
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"v", "version"});
    parser.addOption(help);
    parser.addOption(version);
    // Qt's own options, which the application object takes later; a session manager restarts
    // the game with -session.
    for (const char* qtOption : {"session", "platform", "display", "style"}) {
        QCommandLineOption option(QString::fromLatin1(qtOption), QString(),
                                  QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    const QStringList arguments = QCoreApplication::arguments();
    if (!parser.parse(arguments)) {
        if (parser.unknownOptionNames().isEmpty())
            return UsageError(parser.errorText());
        return UsageError(QStringLiteral("unknown option '%1'")
                              .arg(AsTyped(arguments, parser.unknownOptionNames().constFirst())));
    }
    if (!parser.positionalArguments().isEmpty())
        return UsageError(QStringLiteral("unexpected argument '%1'")
                              .arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(help)) {
        std::fputs(kUsageLine, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::fputs(kVersion, stdout);
        return 0;
    }
    return std::nullopt;
}
