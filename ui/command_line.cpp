// SPDX-License-Identifier: MIT
#include "ui/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "ui/display_check.h"

namespace {

// Differs from the 1 returned for a missing display, so a calling script can tell a mistyped
// argument from a session without a screen.
constexpr int kExitUsage = 2;

const char* const kUsageLine = "Usage: scaffle95 [--help | --version] [QT_OPTION...]\n";

// The exit statuses at its end repeat values returned by the code, so both must change together.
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
    "-session, and with the X11 platform -display, -geometry, -name, -title and -visual.\n"
    "\n"
    "The game reads its phrases and sounds from the directory of its executable. When that\n"
    "directory may not be written, File > Exit keeps the sound setting in\n"
    "$XDG_DATA_HOME/scaffle95 (by default ~/.local/share/scaffle95), where a phrase pack of\n"
    "your own goes too. The manual page scaffle95(6) tells more.\n"
    "\n"
    "Exit status: 0 when the game ends normally, 1 when it cannot start (its phrases cannot be\n"
    "read, there is no display, or a limit of the system on threads, open files or the stack\n"
    "is too small; a message says which), 2 for an unknown argument.\n";

// SCAFFLE_VERSION must be a string literal macro, as it is joined to its neighbours at compile
// time.
const char* const kVersion = "scaffle95 (Scaffle 95) " SCAFFLE_VERSION
                             "\n"
                             "Copyright (C) 2026 the Scaffle 95 team\n"
                             "License MIT: <https://opensource.org/licenses/MIT>\n"
                             "This is free software: you are free to change and redistribute it.\n";

// kUsageLine brings its own line break, so the closing hint starts on a new line. The text goes
// out in the locale's 8-bit encoding.
int UsageError(const QString& problem) {
    std::fprintf(stderr, "scaffle95: %s\n%sTry \"scaffle95 --help\" for more information.\n",
                 problem.toLocal8Bit().constData(), kUsageLine);
    return kExitUsage;
}

// The argument as it was typed whose option name is name ("--name", "-name" or "-name=...").
QString Typed(const QStringList& arguments, const QString& name) {
    for (const QString& argument : arguments.mid(1)) {
        // For "--help=yes" the body is "help=yes" and the part before "=" is "help". An argument
        // without a dash loses its first character here, but the dash test below rejects it.
        QString body = argument.startsWith(QLatin1String("--")) ? argument.mid(2) : argument.mid(1);
        if (argument.startsWith(QLatin1Char('-')) && body.section(QLatin1Char('='), 0, 0) == name)
            return argument;
    }
    // Nothing matched: the name is given back with one dash, so the caller still has something to
    // print.
    return QLatin1Char('-') + name;
}

}  // namespace

std::optional<int> HandleCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // As Qt reads its own: "-help" is "--help", and "-hv" is no pair of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    // parse() only reports failure, where process() would print its own message and end the
    // program; here the caller decides with the returned status.
    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString typed = Typed(arguments, parser.unknownOptionNames().first());
            return UsageError(QStringLiteral("unknown option '%1'").arg(typed));
        }
        // The only other mistake with two switches: a value given to one.
        for (const QString& name : {QStringLiteral("help"), QStringLiteral("h"),
                                    QStringLiteral("version"), QStringLiteral("v")}) {
            // With "-h=1", Typed() finds "-h=1" for the name "h", and the message names "-h". A
            // name that was not typed comes back without "=", so the loop moves on.
            const QString typed = Typed(arguments, name);
            if (typed.contains(QLatin1Char('=')))
                return UsageError(QStringLiteral("option '%1' takes no value")
                                      .arg(typed.section(QLatin1Char('='), 0, 0)));
        }
        return UsageError(parser.errorText());
    }
    // Checked before the switches are acted on, so "--help foo" is an error with status 2 and
    // prints no help.
    if (!parser.positionalArguments().isEmpty()) {
        return UsageError(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    }
    // Help is tested first and wins when both switches are given.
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

std::optional<int> EndOfStartUpChecks(DisplayCheck& display) {
    // The command line comes before the display check, so --help and --version work without any
    // display.
    if (const auto status = HandleCommandLine(QCoreApplication::arguments())) {
        // Without this the held messages would be printed when the DisplayCheck is destroyed,
        // mixed with the help or error text.
        display.DropMessages();
        return status;
    }
    if (const auto missing = display.MissingDisplay()) {
        display.DropMessages();
        std::fprintf(stderr, "%s\n", missing->c_str());
        return 1;
    }
    // Qt's start-up messages appear only now that the start is certain; later ones pass straight
    // through.
    display.ReleaseMessages();
    return std::nullopt;
}
