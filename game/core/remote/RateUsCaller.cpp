/*
 * Passes the rate-us request to the game UI, if there is one.
 */
#include "core/remote/RateUsCaller.h"

#include "engine/assets/TypeRegistry.h"

#include "presentation/ui/GameUI.h"

void RateUsCaller::ShowRateUs() {
    if (GameUI* ui = GameUI::I()) ui->ShowRateUs();
}

QV_TYPE_FIELDS(RateUsCaller)
