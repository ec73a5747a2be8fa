#pragma once
// The set pieces' test fixture: a fresh set-piece world around each test.

#include "SetPieceWorld.h"

#include <gtest/gtest.h>

namespace setpiece {

class SetPieceTest : public ::testing::Test, public SetPieceWorld {
protected:
    void SetUp() override { BuildSetPieces(); }
    void TearDown() override { ClearSetPieces(); }
};

}  // namespace setpiece
