/*
 * One function-local static, built on first use, serves all callers.
 */
#include "core/LevelLink.h"

LevelLink& LevelLink::Current() {
    static LevelLink link;
    return link;
}
