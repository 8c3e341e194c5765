// SPDX-License-Identifier: MIT
// Qt's own options on the game's command line: each one, with its value, starts the window
// (offscreen) and does in it what Qt documents. Every case runs scaffle_command_line_probe, which
// reads the command line as scaffle95 does, in a process of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QColor>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// An X server of the test's own, for the options only the X11 platform reads.
class XServer {
  public:
    XServer() {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(ready[1], 3);
            ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        // The server writes its display number and a line end once clients can connect.
        std::string number;
        char c = 0;
        while (pid_ > 0 && number.size() < 16 && ::read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(ready[0]);
        if (c == '\n' && !number.empty())
            display_ = ":" + number;
    }
    ~XServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& Display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

struct Outcome {
    int status = -1;
    std::map<std::string, std::string> facts;
    std::string errors;
};

// The facts the probe tells, "name=value" a line.
std::map<std::string, std::string> ReadFacts(const std::string& path) {
    std::map<std::string, std::string> facts;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            facts[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return facts;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of what the options name: a style sheet, an icon, a qt6ct set-up with its dark
// scheme.
class OptionFiles {
  public:
    OptionFiles() {
        std::ofstream(dir_.File("dark.qss")) << "QMainWindow#Main { background-color: #123456; }\n";
        QImage icon(16, 16, QImage::Format_RGB32);
        icon.fill(QColor(0, 0, 255));
        icon.save(QString::fromStdString(dir_.File("blue.png")));
        std::filesystem::create_directories(dir_.File("config/qt6ct"));
        std::ofstream(dir_.File("config/qt6ct/qt6ct.conf"))
            << "[Appearance]\n"
               "color_scheme_path=/usr/share/qt6ct/colors/darker.conf\n"
               "custom_palette=true\n";
        std::filesystem::create_directories(dir_.File("plugins"));
    }
    // The text with every "@" replaced by the folder.
    std::string In(const std::string& text) const {
        std::string result;
        for (const char c : text)
            result += c == '@' ? dir_.Path() : std::string(1, c);
        return result;
    }
    std::string File(const std::string& name) const { return dir_.File(name); }

  private:
    TempDir dir_;
};

const OptionFiles& Files() {
    static const OptionFiles files;
    return files;
}

// The text with every "%" replaced by the display.
std::string OnDisplay(const std::string& text, const std::string& display) {
    std::string result;
    for (const char c : text)
        result += c == '%' ? display : std::string(1, c);
    return result;
}

// Runs the probe with the arguments (quoted for the shell, "@" standing for the folder of
// OptionFiles, "%" for the display) under the offscreen platform unless the environment says
// otherwise.
Outcome Probe(const std::vector<std::string>& arguments, const std::string& environment,
              const std::string& display = "") {
    static int run = 0;
    const std::string out = Files().File("out" + std::to_string(++run));
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen " +
                          OnDisplay(Files().In(environment), display) +
                          " '" SCAFFLE_COMMAND_LINE_PROBE "'";
    for (const std::string& argument : arguments)
        command += " '" + OnDisplay(Files().In(argument), display) + "'";
    command += " >'" + out + ".out' 2>'" + out + ".err' </dev/null";
    Outcome outcome;
    const int waited = std::system(command.c_str());
    outcome.status = WIFEXITED(waited) ? WEXITSTATUS(waited) : 128 + WTERMSIG(waited);
    outcome.facts = ReadFacts(out + ".out");
    outcome.errors = ReadAll(out + ".err");
    return outcome;
}

struct Case {
    const char* name;
    std::vector<std::string> arguments;
    // What the probe tells with them; a fact with the value "~TEXT" must only contain TEXT.
    std::map<std::string, std::string> facts;
    std::string environment = "";
    // A text that Qt writes on standard error with them.
    std::string error = "";
    // Run on an X server of the test's own, with the X11 platform.
    bool x11 = false;
};

// The X11 platform on the test's own server; "%" is its display.
const char* const kOnX = "QT_QPA_PLATFORM=xcb DISPLAY=%";

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

const Case kCases[] = {
    {"none", {}, {{"direction", "left-to-right"}, {"title", "Scaffle 95"}, {"session", ""}}},
    {"style", {"-style", "windows"}, {{"style", "windows"}}},
    {"style_joined", {"-style=windows"}, {{"style", "windows"}}},
    {"style_two_dashes", {"--style", "windows"}, {{"style", "windows"}}},
    {"stylesheet",
     {"-stylesheet", "@/dark.qss"},
     {{"face", "#123456"}, {"styleSheet", "~dark.qss"}}},
    {"stylesheet_joined", {"-stylesheet=@/dark.qss"}, {{"face", "#123456"}}},
    {"platform", {"-platform", "offscreen"}, {{"platform", "offscreen"}}, "QT_QPA_PLATFORM="},
    {"platformpluginpath", {"-platformpluginpath", "@/plugins"}, {{"platform", "offscreen"}}},
    {"platformtheme",
     {"-platformtheme", "qt6ct"},
     {{"face", "#222020"}},
     "XDG_CONFIG_HOME=@/config"},
    {"plugin", {"-plugin", "evdevkeyboard"}, {}},
    // Qt tells of a plugin it cannot find, and goes on.
    {"plugin_not_found", {"-plugin", "nosuchplugin"}, {}, "", "No such plugin for"},
    {"qwindowgeometry", {"-qwindowgeometry", "600x400+30+40"}, {{"geometry", "30 40 600 400"}}},
    {"qwindowtitle", {"-qwindowtitle", "Quiz Night"}, {{"title", "Quiz Night"}}},
    {"qwindowicon", {"-qwindowicon", "@/blue.png"}, {{"iconColour", "#0000ff"}}},
    {"reverse", {"-reverse"}, {{"direction", "right-to-left"}}},
    {"session", {"-session", "1234_abcd"}, {{"session", "1234"}}},
    // The X11 options: the platform that reads them. -display names the server instead of
    // DISPLAY.
    {"display", {"-display", "%"}, {{"platform", "xcb"}}, "QT_QPA_PLATFORM=xcb", "", true},
    {"geometry", {"-geometry", "600x400+30+40"}, {{"geometry", "30 40 600 400"}}, kOnX, "", true},
    {"name", {"-name", "quiz"}, {{"platform", "xcb"}}, kOnX, "", true},
    {"title", {"-title", "Quiz Night"}, {{"title", "Quiz Night"}}, kOnX, "", true},
    {"nograb", {"-nograb"}, {{"platform", "xcb"}}, kOnX, "", true},
    {"dograb", {"-dograb"}, {{"platform", "xcb"}}, kOnX, "", true},
    {"visual", {"-visual", "TrueColor"}, {{"platform", "xcb"}}, kOnX, "", true},
    // Without its value at the end of the line Qt takes it all the same, and the title stays.
    {"qwindowtitle_alone", {"-qwindowtitle"}, {{"title", "Scaffle 95"}}},
    {"widgetcount", {"-widgetcount"}, {}, "", "Widgets left"},
    {"qmljsdebugger", {"-qmljsdebugger=port:3768,block"}, {}},
    {"several_two_dashes",
     {"--reverse", "--qwindowtitle", "-reverse", "--style=windows"},
     {{"direction", "right-to-left"}, {"title", "-reverse"}, {"style", "windows"}}},
};

class QtOption : public ::testing::TestWithParam<Case> {};

TEST_P(QtOption, OpensWindowAndReachesQt) {
    const Case& c = GetParam();
    std::optional<XServer> server;
    if (c.x11) {
        server.emplace();
        ASSERT_FALSE(server->Display().empty()) << "the X server Xvfb did not start";
    }
    const Outcome outcome =
        Probe(c.arguments, c.environment, server ? server->Display() : std::string());
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(outcome.facts.count("started") ? outcome.facts.at("started") : "", "yes");
    for (const auto& [name, expected] : c.facts) {
        ASSERT_TRUE(outcome.facts.count(name)) << name;
        const std::string& told = outcome.facts.at(name);
        if (!expected.empty() && expected[0] == '~') {
            EXPECT_NE(told.find(expected.substr(1)), std::string::npos) << name << ": " << told;
        } else {
            EXPECT_EQ(told, expected) << name;
        }
    }
    if (!c.error.empty()) {
        EXPECT_NE(outcome.errors.find(c.error), std::string::npos) << outcome.errors;
    }
}

INSTANTIATE_TEST_SUITE_P(, QtOption, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same reading refuses what Qt has not taken, before any window, and needs no display for
// it: an option Qt never had, one of Qt 4's that Qt 6 no longer reads, an X11 option on another
// platform, an argument left over.
TEST(QtOptionRefusalTest, WhatQtDoesNotTakeIsRefusedByName) {
    const struct {
        std::vector<std::string> arguments;
        std::string environment;
    } cases[] = {
        {{"-platform=offscreen"}, "QT_QPA_PLATFORM="},
        {{"-sync"}, "QT_QPA_PLATFORM="},
        {{"-nograb"}, ""},
        {{"-reverse", "-fullscreen"}, "QT_QPA_PLATFORM="},
        {{"-session", "1", "leftover"}, "QT_QPA_PLATFORM="},
    };
    for (const auto& [arguments, environment] : cases) {
        const Outcome outcome = Probe(arguments, environment);
        EXPECT_EQ(outcome.status, 2) << arguments.front();
        EXPECT_TRUE(outcome.facts.empty()) << arguments.front();
        EXPECT_NE(outcome.errors.find("'" + arguments.back() + "'"), std::string::npos)
            << outcome.errors;
    }
}

// Where no platform that the session asks for comes up, the game ends with one line that says
// so, and none of Qt's attempts.
TEST(NoDisplayTest, EndsWithOneLineAndStatus1) {
    const std::string advice =
        ". Start it from a desktop session, or set DISPLAY to a running X server.\n";
    const struct {
        std::vector<std::string> arguments;
        std::string environment;
        std::string reason;
    } cases[] = {
        {{},
         "QT_QPA_PLATFORM=",
         "there is no display to show its window on (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        {{"-platform", "xcb"},
         "DISPLAY=:9999",
         "the display it was given (DISPLAY=\":9999\") cannot be reached"},
        {{"-reverse"},
         "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=@/none XDG_RUNTIME_DIR=@",
         "the display it was given (WAYLAND_DISPLAY=\"@/none\") cannot be reached"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Probe(c.arguments, c.environment);
        EXPECT_EQ(outcome.status, 1) << c.environment;
        EXPECT_TRUE(outcome.facts.empty()) << c.environment;
        EXPECT_EQ(outcome.errors, "Scaffle 95 cannot start: " + Files().In(c.reason) + advice);
    }
}

}  // namespace
