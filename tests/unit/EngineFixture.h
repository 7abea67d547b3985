#pragma once
// A test fixture with an engine on one of the fixture asset folders under tests/fixtures/, made
// current for the test's duration.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace tf {

class EngineFixture : public ::testing::Test {
protected:
    explicit EngineFixture(const char* fixture) : engine(std::string(TRAILFIRE_TEST_FIXTURES "/") + fixture) {}
    void SetUp() override { set_current_engine(&engine); }
    void TearDown() override { set_current_engine(nullptr); }
    // Runs frames of 1/60 s for `s` seconds.
    void seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s * 60.0f)); i < n; ++i) engine.run_frame(1.0f / 60.0f);
    }

    Engine engine;
};

}  // namespace tf
