#include "features/creatures/CreatureServices.h"

CreatureServices& CreatureServices::I() {
    static CreatureServices services;
    return services;
}

ICreatureSounds& CreatureServices::Sounds() {
    static ICreatureSounds silent;
    ICreatureSounds* wired = I().sounds;
    return wired ? *wired : silent;
}
