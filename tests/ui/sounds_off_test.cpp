// SPDX-License-Identifier: MIT
// With sounds off the game never loads the audio stack, however it is played. This program
// does not link SDL, so whatever of it is mapped, the sound player's loading put there.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/phrase_source.h"
#include "modal_watch.h"
#include "program_dir.h"
#include "tests/support/mapped_files.h"
#include "ui/main_window.h"

namespace {

class SoundsOffTest : public testing::Test {
  protected:
    void SetUp() override {
        // No sound card is needed; a driver chosen by the caller stays.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir_.WriteOneCategory({"CAT", "DOG"}, "Off");
        for (const char* cue : {"draw.wav", "clap.wav", "dead.wav"})
            std::filesystem::copy_file(std::string(SCAFFLE_PROGRAM_DIR) + "/" + cue,
                                       dir_.Path() + "/" + cue);
    }

    void Click(char letter) {
        auto* label = window_->findChild<QLabel*>(QStringLiteral("lblLetter%1").arg(letter - 'A'));
        ASSERT_NE(label, nullptr);
        QTest::mouseClick(label, Qt::LeftButton);
    }

    ProgramDir dir_;
    CategoryFlags flags_;
    FirstRecordRandom random_;
    std::unique_ptr<ScafflePhraseSource> phrases_;
    std::unique_ptr<Main> window_;
};

TEST_F(SoundsOffTest, SolveAndGameOverLoadNothingTillSoundsOn) {
    ASSERT_EQ(MappedAudioLibrary(), "") << "mapped before the game started";
    phrases_ = std::make_unique<ScafflePhraseSource>(dir_.Path(), flags_, random_);
    window_ = std::make_unique<Main>(dir_.Path(), *phrases_, random_, flags_);
    ASSERT_TRUE(window_->ShowAndStartUp());
    ASSERT_FALSE(window_->SoundsOn());

    // A miss, then CAT solved: "You Won!!" and DOG next; then nine more misses on DOG.
    ShownMessage won;
    AcceptNextMessage(won);
    for (const char letter : std::string("ZCAT"))
        Click(letter);
    ASSERT_TRUE(won.shown);
    for (const char letter : std::string("ABCEFHIJK"))
        Click(letter);
    ASSERT_EQ(window_->TheGame().Facts().outcome, PuzzleOutcome::GameOver);
    EXPECT_EQ(MappedAudioLibrary(), "") << "mapped with sounds off";

    // The same miss with sounds on loads the player: the check sees what it looks for.
    window_->SetSoundsOn(true);
    window_->TheGame().NewGame();
    Click('Z');
    EXPECT_NE(MappedFile("scaffle95-sdl-player.so"), "");
    EXPECT_NE(MappedFile("libSDL2"), "");
}

}  // namespace
