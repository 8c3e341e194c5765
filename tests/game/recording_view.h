// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_view.h"

// Test doubles that log every call that changes the window, in order, as readable strings such
// as "Print(\"_ \")" or "Line(6000,1280,6000,1470)". TextWidth is logged too; pure reads
// (CurrentX, CurrentY, SoundsOn, Board) are not.
using CallLog = std::vector<std::string>;

// Wraps text in double quotes and writes a carriage return or line feed as a backslash and a
// letter, so one logged call stays on one line. Quotes and backslashes inside the text are copied
// unchanged, so an expected log entry must not escape them a second time.
inline std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '\r')
            quoted += "\\r";
        else if (c == '\n')
            quoted += "\\n";
        else
            quoted += c;
    }
    return quoted + "\"";
}

// The UTF-8 characters of text, one string each.
inline std::vector<std::string> Utf8Characters(std::string_view text) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        // The lead byte alone decides the length: 0xE2 starts a character of three bytes. A byte
        // below 0xC0, even a continuation byte without its lead, counts as one character, so i
        // moves on in every round and the loop ends for any input.
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // substr stops at the end of text, so a sequence cut short becomes a shorter last string
        // instead of a read past the end.
        characters.emplace_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

// Joins the values with commas in the stream's default format, at most six significant digits and
// no trailing zeros: 6000 gives "6000", 0.5 gives "0.5", but 1234567 gives "1.23457e+06". Expected
// log strings have to be written the same way.
inline std::string Numbers(std::initializer_list<float> values) {
    std::ostringstream out;
    bool first = true;
    for (const float value : values) {
        out << (first ? "" : ",") << value;
        first = false;
    }
    return out.str();
}

// Any colour but Black is logged as "DarkRed", so another palette entry would need its own name
// here to be told apart in the log.
inline const char* ColourName(PaletteColour colour) {
    return colour == PaletteColour::Black ? "Black" : "DarkRed";
}

inline const char* StyleName(MessageStyle style) {
    // There is no default label, so a compiler that checks switches over enums can point out a
    // style without a case. The "?" below is for values outside the three cases.
    switch (style) {
        case MessageStyle::OkOnly:
            return "OkOnly";
        case MessageStyle::OkOnlyCritical:
            return "OkOnlyCritical";
        case MessageStyle::OkCancelExclamation:
            return "OkCancelExclamation";
    }
    return "?";
}

// A board with a fixed-width font: every character (UTF-8 code point) is charWidth twips wide
// unless widths gives it its own width. A line end moves y down by lineHeight.
class RecordingBoard : public BoardSurface {
  public:
    struct PrintedText {
        std::string text;
        float x;
        float y;
        bool lineEnd;
    };

    // The board keeps a reference, not a copy, so the log has to outlive it.
    explicit RecordingBoard(CallLog& log) : log_(log) {}

    float charWidth = 100;
    float lineHeight = 360;
    // A key is one whole UTF-8 character, as Utf8Characters cuts them; a key of two characters
    // would not match anything.
    std::map<std::string, float> widths;

    float x = 0;
    float y = 0;
    PaletteColour foreColour = PaletteColour::Black;
    // Every Print and PrintLine with the position it started at.
    std::vector<PrintedText> printed;

    void Clear() override { log_.push_back("Clear"); }
    void SetForeColour(PaletteColour colour) override {
        foreColour = colour;
        // The std::string in front makes + join text; a literal and a const char* cannot be added.
        log_.push_back(std::string("SetForeColour(") + ColourName(colour) + ")");
    }
    float CurrentX() const override { return x; }
    float CurrentY() const override { return y; }
    void SetCurrentX(float value) override {
        x = value;
        log_.push_back("SetCurrentX(" + Numbers({value}) + ")");
    }
    void SetCurrentY(float value) override {
        y = value;
        log_.push_back("SetCurrentY(" + Numbers({value}) + ")");
    }
    void Print(std::string_view text) override {
        // Stored before x moves, so the entry keeps the starting position. With charWidth 100,
        // printing "ab" at x 0 is stored with x 0 and leaves x at 200.
        printed.push_back({std::string(text), x, y, false});
        log_.push_back("Print(" + Quoted(text) + ")");
        x += Measure(text);
    }
    void PrintLine(std::string_view text) override {
        printed.push_back({std::string(text), x, y, true});
        log_.push_back("PrintLine(" + Quoted(text) + ")");
        // The next line starts at x 0 whatever column this text began in, so the text's width does
        // not matter here.
        x = 0;
        y += lineHeight;
    }
    float TextWidth(std::string_view text) const override {
        // Logging works in a const method because log_ is a reference: const protects the binding,
        // not the log it refers to.
        log_.push_back("TextWidth(" + Quoted(text) + ")");
        return Measure(text);
    }
    // Like Circle and PaintGallows, this is only logged; x and y stay where they were.
    void Line(float x1, float y1, float x2, float y2) override {
        log_.push_back("Line(" + Numbers({x1, y1, x2, y2}) + ")");
    }
    void Circle(float centreX, float centreY, float radius) override {
        log_.push_back("Circle(" + Numbers({centreX, centreY, radius}) + ")");
    }
    void PaintGallows(float atX, float atY) override {
        log_.push_back("PaintGallows(" + Numbers({atX, atY}) + ")");
    }

    // The width the fake's font gives text, without logging.
    float Measure(std::string_view text) const {
        float width = 0;
        for (const std::string& character : Utf8Characters(text)) {
            const auto found = widths.find(character);
            // With charWidth 100 and widths holding 40 for "i", the text "ai" measures 140.
            width += found == widths.end() ? charWidth : found->second;
        }
        return width;
    }

  private:
    CallLog& log_;
};

class RecordingView : public GameView {
  public:
    struct Message {
        std::string text;
        MessageStyle style;
        std::string title;
    };

    // The board writes into the view's own log, so drawing calls and window calls form one
    // sequence and a test can check their order against each other.
    RecordingView() : board(calls) {}

    // Has to stay declared before board: members are built in this order and destroyed in reverse,
    // so the log exists for as long as the board refers to it.
    CallLog calls;
    RecordingBoard board;

    // The fields below hold the state the setters last wrote. A test may set or read them
    // directly, which leaves no entry in the log.
    bool soundsOn = true;
    bool lettersEnabled = false;
    // No clock runs behind this flag; starting and stopping the timer only flip it and log the
    // call.
    bool timerRunning = false;
    bool busy = false;
    std::string categoryCaption;
    PaletteColour categoryColour = PaletteColour::Black;
    std::string scoreCaption;
    std::string phraseCaption;
    std::vector<Message> messages;

    // Run inside the call, after it is logged: input that arrives while events are processed,
    // the player's doing while a sound plays or a message box is open.
    std::function<void()> onProcessPendingEvents;
    std::function<void()> onPlayWave;
    std::function<void()> onShowMessage;

    BoardSurface& Board() override { return board; }

    void SetCategoryCaption(std::string_view text) override {
        categoryCaption = text;
        calls.push_back("SetCategoryCaption(" + Quoted(text) + ")");
    }
    void SetCategoryColour(PaletteColour colour) override {
        categoryColour = colour;
        calls.push_back(std::string("SetCategoryColour(") + ColourName(colour) + ")");
    }
    void SetScoreCaption(std::string_view text) override {
        scoreCaption = text;
        calls.push_back("SetScoreCaption(" + Quoted(text) + ")");
    }
    void SetPhraseCaption(std::string_view text) override {
        phraseCaption = text;
        calls.push_back("SetPhraseCaption(" + Quoted(text) + ")");
    }
    void EnableAllLetters() override {
        lettersEnabled = true;
        calls.push_back("EnableAllLetters");
    }
    void DisableAllLetters() override {
        lettersEnabled = false;
        calls.push_back("DisableAllLetters");
    }
    void ShowMessage(std::string_view text, MessageStyle style, std::string_view title) override {
        // Copies both texts, so the entry stays valid after the caller's strings are gone.
        messages.push_back({std::string(text), style, std::string(title)});
        calls.push_back("ShowMessage(" + Quoted(text) + ", " + StyleName(style) + ", " +
                        Quoted(title) + ")");
        // An empty std::function throws when called, hence the check here and in the other two
        // callbacks. The message is already stored, so the callback can look at it, and whatever
        // it triggers is logged after this call.
        if (onShowMessage)
            onShowMessage();
    }
    void ProcessPendingEvents() override {
        calls.push_back("ProcessPendingEvents");
        if (onProcessPendingEvents)
            onProcessPendingEvents();
    }
    void SetBusyPointer(bool on) override {
        busy = on;
        calls.push_back(std::string("SetBusyPointer(") + (on ? "true" : "false") + ")");
    }
    void StartGameOverTimer() override {
        timerRunning = true;
        calls.push_back("StartGameOverTimer");
    }
    void StopGameOverTimer() override {
        timerRunning = false;
        calls.push_back("StopGameOverTimer");
    }
    bool SoundsOn() const override { return soundsOn; }
    void SetSoundsOn(bool on) override {
        soundsOn = on;
        calls.push_back(std::string("SetSoundsOn(") + (on ? "true" : "false") + ")");
    }
    void PlayWave(const std::string& path) override {
        // The path is logged without quotes, unlike the captions: PlayWave(clap.wav).
        calls.push_back("PlayWave(" + path + ")");
        if (onPlayWave)
            onPlayWave();
    }

    // The calls logged since the last Take, which empties the log.
    CallLog Take() {
        CallLog taken;
        // Swapping with an empty log hands over the entries and leaves calls empty, while calls
        // stays the same object that the board refers to. A test can Take after its set-up and
        // then compare only the calls of the step it checks.
        taken.swap(calls);
        return taken;
    }
};
