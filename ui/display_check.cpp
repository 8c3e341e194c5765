// SPDX-License-Identifier: MIT
#include "ui/display_check.h"

#include <QGuiApplication>
#include <QStringList>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <tuple>

namespace {

// A platform that needs no screen, tried after the ones the session asks for. Qt takes the
// first of a list separated by ";" that comes up.
constexpr char kFallback[] = "minimal";

// Whether a list of platforms ("wayland;xcb", "xcb:option") names the fallback itself.
bool NamesFallback(const QByteArray& platforms) {
    // "wayland;minimal:option" splits into two entries, and the part of the second before ":"
    // matches the fallback.
    for (const QByteArray& entry : platforms.split(';')) {
        if (entry.split(':').first() == kFallback)
            return true;
    }
    return false;
}

// The platforms Qt tries when neither the command line nor QT_QPA_PLATFORM names one.
QByteArray QtDefaultPlatforms() {
    const bool wayland =
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    return wayland ? "wayland;xcb" : "xcb";
}

// The category is copied because the context's pointer need not outlive the handler call. File,
// line and function are not kept.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

enum class Messages { Pass, Hold, Drop };

// Qt's message handler is a plain function without user data, so this state lives at file level
// and is shared by every DisplayCheck.
QtMessageHandler earlierHandler = nullptr;
Messages messages = Messages::Pass;
std::deque<HeldMessage> held;

void Pass(QtMsgType type, const char* category, const QString& text) {
    const QMessageLogContext context(nullptr, 0, nullptr, category);
    if (earlierHandler)
        earlierHandler(type, context, text);
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // A fatal message is never held, since Qt aborts once the handler returns and nobody could
    // release it.
    if (messages == Messages::Hold && type != QtFatalMsg) {
        held.push_back({type, context.category, text});
        return;
    }
    // A fatal message ends the program here: what led to it goes out first.
    for (; !held.empty(); held.pop_front())
        Pass(held.front().type, held.front().category.constData(), held.front().text);
    if (messages == Messages::Drop && type != QtFatalMsg)
        return;
    if (earlierHandler)
        earlierHandler(type, context, text);
}

}  // namespace

// Must run before the application object is made, as that object reads argv and QT_QPA_PLATFORM
// while it is being constructed.
DisplayCheck::DisplayCheck(int argc, char** argv) {
    // The command line's choice wins over the variable, as in Qt; both get the fallback.
    static std::deque<QByteArray> rewritten;
    std::optional<QByteArray> onCommandLine;
    // Stopping one short of the end leaves a trailing "-platform" without a value untouched.
    for (int i = 1; i + 1 < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "-platform") == 0 || std::strcmp(arg, "--platform") == 0) {
            onCommandLine = argv[i + 1];
            // "xcb" becomes "xcb;minimal". argv keeps a pointer into this buffer, so it lives in a
            // static deque, where push_back does not move earlier elements.
            rewritten.push_back(*onCommandLine + ';' + kFallback);
            argv[++i] = rewritten.back().data();
        }
    }
    // Read before it is overwritten below. Set but empty is remembered as an empty string and
    // unset as no value, so MissingDisplay() can restore either exactly.
    const QByteArray variable = qgetenv("QT_QPA_PLATFORM");
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        platformVariable_ = variable.toStdString();
    const QByteArray platforms = variable.isEmpty() ? QtDefaultPlatforms() : variable;
    // When the user asked for the fallback, ending up on it is no sign of a missing display.
    requestedFallback_ = NamesFallback(onCommandLine.value_or(platforms));
    qputenv("QT_QPA_PLATFORM", platforms + ';' + kFallback);
    // Set before the handler goes in, so the first message it receives is already held.
    messages = Messages::Hold;
    earlierHandler = qInstallMessageHandler(Hold);
}

// Messages still held when no decision was made are printed rather than lost. The handler stays
// installed and passes on to the earlier one.
DisplayCheck::~DisplayCheck() {
    ReleaseMessages();
}

std::optional<std::string> DisplayCheck::MissingDisplay() {
    // The application has read the variable by now; restoring it keeps the added fallback from
    // reaching child processes.
    if (platformVariable_)
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*platformVariable_));
    else
        qunsetenv("QT_QPA_PLATFORM");
    // Coming up on "minimal" unasked means that every platform before it in the list failed.
    if (requestedFallback_ || QGuiApplication::platformName() != QLatin1String(kFallback))
        return std::nullopt;
    return NoDisplayMessage(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
}

void DisplayCheck::ReleaseMessages() {
    // Only Hold is lifted: after DropMessages() the mode stays Drop, so the destructor does not
    // let messages through again.
    if (messages == Messages::Hold)
        messages = Messages::Pass;
    while (!held.empty()) {
        // Copied and removed before it is passed on, so a handler that logs a message itself does
        // not find this one still queued.
        const HeldMessage message = held.front();
        held.pop_front();
        Pass(message.type, message.category.constData(), message.text);
    }
}

void DisplayCheck::DropMessages() {
    held.clear();
    messages = Messages::Drop;
}

std::string NoDisplayMessage(const char* x11Display, const char* waylandDisplay) {
    // An empty variable counts as unset, like a null pointer.
    const auto set = [](const char* value) { return value && *value; };
    std::string reason;
    if (!set(x11Display) && !set(waylandDisplay)) {
        reason =
            "there is no display to show its window on (neither DISPLAY nor WAYLAND_DISPLAY "
            "is set)";
    } else {
        // With both set this reads DISPLAY=":0", WAYLAND_DISPLAY="wayland-0"; the comma appears
        // only if DISPLAY was named first.
        std::string named;
        if (set(x11Display))
            named = "DISPLAY=\"" + std::string(x11Display) + "\"";
        if (set(waylandDisplay))
            named += (named.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=\"") +
                     waylandDisplay + "\"";
        reason = "the display it was given (" + named + ") cannot be reached";
    }
    return "Scaffle 95 cannot start: " + reason +
           ". Start it from a desktop session, or set DISPLAY to a running X server.";
}
