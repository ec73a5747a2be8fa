/*
 * Checks how log messages are formatted and how LogCapture collects them, with each capture taking
 * in what is logged while it is the innermost one alive.
 */
#include "engine/core/Debug.h"

#include <gtest/gtest.h>

using engine::Debug;
using engine::LogCapture;
using engine::LogType;

TEST(Debug, FormatsPositionalArgumentsAndCapturesByType) {
    LogCapture capture;
    Debug::LogErrorFormat("Couldn't save file to {0}! Exception: {1}", "/SaveData.json", "disk full");
    Debug::LogWarning("plain warning");
    // The numbers in braces choose the arguments, so their order in the text is free.
    Debug::LogFormat("{1} before {0}", "a", "b");

    ASSERT_EQ(capture.Entries().size(), 3u);
    EXPECT_EQ(capture.Entries()[0].message, "Couldn't save file to /SaveData.json! Exception: disk full");
    EXPECT_EQ(capture.Entries()[0].type, LogType::Error);
    EXPECT_TRUE(capture.Contains("plain warning", LogType::Warning));
    EXPECT_FALSE(capture.Contains("plain warning", LogType::Error));
    EXPECT_EQ(capture.Entries()[2].message, "b before a");
}

TEST(Debug, MalformedFormatIsLoggedAsItStands) {
    LogCapture capture;
    // The brace is never closed. The call must not throw, and the message must not be lost.
    Debug::LogFormat("broken {0", 5);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].message, "broken {0");
}

TEST(Debug, NestedCapturesRestoreTheOuterSink) {
    LogCapture outer;
    {
        LogCapture inner;
        Debug::Log("inner");
        // The inner capture keeps its messages to itself, and its end makes the outer one current
        // again.
        EXPECT_TRUE(inner.Contains("inner"));
    }
    Debug::Log("outer");
    EXPECT_FALSE(outer.Contains("inner"));
    EXPECT_TRUE(outer.Contains("outer"));
}
