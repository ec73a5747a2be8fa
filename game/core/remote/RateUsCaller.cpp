#include "core/remote/RateUsCaller.h"

#include "presentation/ui/GameUI.h"

void RateUsCaller::ShowRateUs() {
    if (GameUI* ui = GameUI::I()) ui->ShowRateUs();
}
