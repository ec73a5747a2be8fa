#include "world/pawns/PawnServices.h"

PawnServices& PawnServices::I() {
    static PawnServices services;
    return services;
}
