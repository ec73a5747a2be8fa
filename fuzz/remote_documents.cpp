// The twelve remote tuning documents: the text read as each of them.
#include "FuzzSupport.h"

#include "core/remote/DisabledGangData.h"
#include "core/remote/EnvironmentSequence.h"
#include "core/remote/LoopDropRemotes.h"
#include "core/remote/ManualLevels.h"
#include "core/remote/PlanetData.h"
#include "core/remote/RandomLevels.h"
#include "core/remote/RefineryRemotes.h"
#include "core/remote/RemoteArmorStats.h"
#include "core/remote/RemoteDocument.h"
#include "core/remote/RemoteLevels.h"
#include "core/remote/RemotePawns.h"
#include "core/remote/RemoteResources.h"
#include "core/remote/RemoteToolStats.h"

namespace {

// Parses the same text once for each type in the pack, from left to right. The comma fold discards
// each result, so a refusal by one type does not keep the next from running.
template <class... Roots>
void ReadAs(std::string_view text) {
    ((void)RemoteDocument::Parse<Roots>(text, "fuzz"), ...);
}

}  // namespace

// A new remote document is covered by adding its type to this list and its header above.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    ReadAs<DisabledGangData, EnvironmentSequence, LoopDropRemotes, ManualLevels, PlanetData, RandomLevels, RefineryRemotes,
           RemoteArmorStats, RemoteLevels, RemotePawns, RemoteResources, RemoteToolStats>(fuzz::Text(data, size));
    return 0;
}
