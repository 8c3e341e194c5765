// SPDX-License-Identifier: MIT
#include "ui/fault_guard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTimer>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ui/modal_watch.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Gathers the fault messages in a list, so that a test can read them once the handlers have
// thrown.
class FaultGuardTest : public testing::Test {
  protected:
    void SetUp() override {
        ScaffleApplication::SetFaultAction(
            [this](const std::string& message) { faults_.push_back(message); });
    }
    // The action captures this fixture, so it must not stay set once the fixture is gone.
    void TearDown() override { ScaffleApplication::SetFaultAction(nullptr); }

    std::vector<std::string> faults_;
};

TEST_F(FaultGuardTest, HandlerExceptionIsNamedToThePlayer) {
    // One timer for each throw, as a throw ends its handler; nothing is thrown until events run
    // during the wait below.
    QTimer::singleShot(0, [] { throw std::runtime_error("The phrase file x could not be read."); });
    QTimer::singleShot(0, [] { throw std::bad_alloc(); });
    QTimer::singleShot(0, [] { throw 42; });
    ASSERT_TRUE(WaitUntil([this] { return faults_.size() == 3; }));

    const std::string opening =
        "Scaffle 95 met a problem it cannot go on from, and has to close:\r\n\r\n";
    // Order counts here. Only the runtime_error's own text is passed on; 42 carries none.
    EXPECT_THAT(faults_,
                ElementsAre(opening + "The phrase file x could not be read.",
                            opening + "there is not enough memory", opening + "an unknown error"));
}

}  // namespace
