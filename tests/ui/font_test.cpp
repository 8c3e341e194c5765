// SPDX-License-Identifier: MIT
// The faces the menus and the dialogs are drawn in on a machine whose only fonts are those of
// the play set's packages: scaffle_font_probe runs with fontconfig pointed at those packages'
// files alone, as on a fresh system with just the play set (or just the .deb's dependencies).
// Each text must be a proportional face: "MMMM" far wider than "iiii". The board's font by
// itself, as the play set once had it, gives the menus a typewriter face; that row shows the
// measure sees the fault.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/packaged_fonts.h"
#include "tests/support/temp_dir.h"

namespace {

struct Face {
    std::string family;
    bool fixedPitch = false;
    int pixelSize = 0;
    int iiii = 0;  // ink widths in pixels
    int mmmm = 0;
};

// What the probe says, by text, or nothing when it failed; `fcMatch` gets fontconfig's own
// answer for sans-serif under the same set-up.
std::map<std::string, Face> Probe(const std::string& packages, std::string& fcMatch) {
    TempDir dir;
    const std::string config = PackagedFontsConfig(dir.File("fonts"), PackageWords(packages));
    const std::string environment =
        "env -u QT_SCALE_FACTOR QT_QPA_PLATFORM=offscreen "
        "FONTCONFIG_FILE='" +
        config + "' ";
    std::map<std::string, Face> faces;
    auto run = [&](const std::string& command) {
        std::string output;
        FILE* pipe = ::popen((environment + command).c_str(), "r");
        if (pipe == nullptr)
            return std::string();
        char buffer[4096];
        while (const size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, got);
        return ::pclose(pipe) == 0 ? output : std::string();
    };
    fcMatch = run("fc-match -f '%{family[0]} (spacing %{spacing:-proportional})' sans-serif");
    std::istringstream lines(run("'" SCAFFLE_FONT_PROBE "'"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string what, fixed, size, iiii, mmmm;
        Face face;
        if (std::getline(fields, what, '\t') && std::getline(fields, face.family, '\t') &&
            std::getline(fields, fixed, '\t') && std::getline(fields, size, '\t') &&
            std::getline(fields, iiii, '\t') && std::getline(fields, mmmm)) {
            face.fixedPitch = fixed == "1";
            face.pixelSize = std::stoi(size);
            face.iiii = std::stoi(iiii);
            face.mmmm = std::stoi(mmmm);
            faces[what] = face;
        }
    }
    return faces;
}

// A proportional face draws four capital Ms well over twice as wide as four small is; a
// typewriter face draws both alike.
bool Proportional(const Face& face) {
    return !face.fixedPitch && face.iiii > 0 && face.mmmm > 2 * face.iiii;
}

void Tell(const std::string& packages, const std::string& fcMatch,
          const std::map<std::string, Face>& faces) {
    std::cout << packages << ": fc-match sans-serif gives " << fcMatch << "\n";
    for (const auto& [what, face] : faces) {
        std::cout << "  " << what << ": " << face.family << " " << face.pixelSize << " px, iiii "
                  << face.iiii << " px, MMMM " << face.mmmm << " px"
                  << (face.fixedPitch ? ", fixed pitch" : "") << "\n";
    }
}

const char* const kTexts[] = {"menu-bar", "menu",           "about-notice",
                              "about-ok", "categories-box", "categories-ok"};
const char* const kDialogTexts[] = {"about-notice", "about-ok", "categories-box", "categories-ok"};

TEST(PlaySetFontsTest, MenusAndDialogsUseAProportionalFace) {
    std::string fcMatch;
    const auto faces = Probe(SCAFFLE_PLAY_FONT_PACKAGES, fcMatch);
    Tell(SCAFFLE_PLAY_FONT_PACKAGES, fcMatch, faces);
    EXPECT_EQ(fcMatch.find("spacing 100"), std::string::npos)
        << "the default sans-serif face is a typewriter face: " << fcMatch;
    for (const char* what : kTexts) {
        SCOPED_TRACE(what);
        ASSERT_EQ(faces.count(what), 1u) << "the probe did not tell this text's face";
        EXPECT_TRUE(Proportional(faces.at(what))) << faces.at(what).family;
    }
    // The dialogs' own font: 8 points, 11 pixels at 96 dots per inch.
    for (const char* what : kDialogTexts) {
        SCOPED_TRACE(what);
        EXPECT_EQ(faces.at(what).pixelSize, 11);
    }
}

TEST(PlaySetFontsTest, BoardFontAloneGivesMenusATypewriter) {
    std::string fcMatch;
    const auto faces = Probe("fonts-liberation2", fcMatch);
    Tell("fonts-liberation2", fcMatch, faces);
    ASSERT_EQ(faces.count("menu-bar"), 1u) << "the probe did not tell the menu bar's face";
    EXPECT_FALSE(Proportional(faces.at("menu-bar"))) << faces.at("menu-bar").family;
}

}  // namespace
