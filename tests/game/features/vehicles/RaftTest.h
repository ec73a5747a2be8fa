#pragma once
// The raft and ship tests' fixture: a fresh set-piece world with the raft kind around each test.

#include "../creatures/SetPieceTest.h"
#include "RaftWorld.h"

namespace setpiece {

class RaftTest : public ::testing::Test, public RaftWorld {
protected:
    void SetUp() override {
        BuildSetPieces();
        BuildRafts();
    }
    void TearDown() override {
        ClearRafts();
        ClearSetPieces();
    }
};

}  // namespace setpiece
