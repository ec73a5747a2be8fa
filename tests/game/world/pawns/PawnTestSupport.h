#pragma once
// The pawn tests' fixture: a fresh pawn world around each test.

#include "PawnWorld.h"

#include <gtest/gtest.h>

namespace pawntest {

class PawnTest : public ::testing::Test, public PawnWorld {
protected:
    void SetUp() override { Build(); }
    void TearDown() override { Clear(); }
};

}  // namespace pawntest
